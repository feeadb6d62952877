#pragma once

// The services behind the account screens: profiles in a temporary folder, and the account
// and sync services on the fake cloud clients (configured) or on none (offline). Used by the
// tests of the account link widgets and of profile selection.

#include "app/l10n/app_copy_scope.h"
#include "app/platform/cloud/cloud_app.h"
#include "app/services/bible/bible_service.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/profiles/profile_service.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/manual_clock.h"
#include "tests/support/memory_asset_source.h"

#include <QTemporaryDir>

#include <memory>

namespace ostrel::test {

class AccountTest : public KitTest {
protected:
    void TearDown() override
    {
        KitTest::TearDown();
        // Whatever is still under way ends before the services go: delayed answers of the
        // fakes come on the manual clock.
        if (sync)
            sync->dispose();
        for (int i = 0; i < 600 && sync && sync->isBusy(); ++i) {
            clock.advance(std::chrono::seconds(1));
            drainEvents(1);
        }
        clock.advance(std::chrono::minutes(10));
        drainEvents(10);
    }

    // Starts the services; `configured` gives them the fake cloud, where the anonymous
    // sign-in of the start has finished.
    void startServices(bool configured)
    {
        profiles = std::make_unique<ProfileService>(dir.path(), &bible);
        runTask(profiles->initialize());
        if (configured) {
            auto fakeAuth = std::make_unique<FakeAuthClient>();
            auto fakeStore = std::make_unique<FakeCloudStore>();
            authClient = fakeAuth.get();
            store = fakeStore.get();
            authClient->addAccount(QStringLiteral("ann@example.org"), QStringLiteral("secret1"));
            cloud = std::make_unique<CloudApp>(QStringLiteral("demo"), std::move(fakeAuth), std::move(fakeStore));
        }
        auth = std::make_unique<AuthService>(cloud.get());
        runTask(auth->initialize());
        sync = std::make_unique<FirestoreSyncService>(profiles.get(), cloud.get());
        runTask(sync->initialize());
        if (configured) {
            EXPECT_TRUE(waitUntil([this] { return auth->user().has_value() && !sync->isBusy(); }));
        }
    }

    UserProfile addProfile(const QString &name, std::optional<QString> color = std::nullopt)
    {
        return runTask(profiles->createProfile(name, color)).profile;
    }

    void useLanguage(UiLanguage language) { AppCopyScope::provide(window, AppCopy(language)); }

    ManualClock clock;
    QTemporaryDir dir;
    MemoryAssetSource assets;
    BibleService bible{&assets};
    std::unique_ptr<ProfileService> profiles;
    FakeAuthClient *authClient = nullptr;
    FakeCloudStore *store = nullptr;
    std::unique_ptr<CloudApp> cloud;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<FirestoreSyncService> sync;
};

} // namespace ostrel::test
