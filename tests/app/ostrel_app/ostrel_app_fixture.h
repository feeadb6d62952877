#pragma once

// The root's services over a temporary folder (the reminders' folder, so the launch prompts
// and the app share one store), the small Bible fixture (Genesis and John of the primary text,
// and a "web" bundle), a counted usage ping, and the fake cloud when a test wants it
// ("ann@example.org" is the administrator address, verified).

#include "app/l10n/app_copy.h"
#include "app/ostrel_app_state.h"
#include "app/platform/cloud/cloud_app.h"
#include "app/services/bible/bible_service.h"
#include "app/theme/app_fonts.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/run_task.h"
#include "tests/support/test_reminders.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace ostrel::test {

inline const QString kAdminEmail = QStringLiteral("ann@example.org");

class RootTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadAppFonts(); }

    void SetUp() override
    {
        newStore();
        newBible();
    }

    void TearDown() override { drainEvents(20); }

    // A store folder of its own, where the daily-verse question was answered already.
    void newStore()
    {
        dirs.push_back(std::make_unique<QTemporaryDir>());
        storeFolder = dirs.back()->path();
        VerseNotificationPrefs asked;
        asked.permissionAsked = true;
        runTask(saveVersePrefs(asked, storeFolder));
        reminders.save(asked);
    }

    void newBible()
    {
        assets = std::make_unique<MemoryAssetSource>();
        putPrimary(*assets);
        putBundle(*assets, "web", R"({"title": "Web", "copyright": "None", "chapters": {"GEN_1": {"1": "one"}}})");
        bible = std::make_unique<BibleService>(assets.get());
    }

    QString folder() const { return storeFolder; }

    // The fake cloud; `signedIn` brings back a verified user of the administrator's address.
    void useCloud(bool signedIn = false)
    {
        auto auth = std::make_unique<FakeAuthClient>();
        auto store = std::make_unique<FakeCloudStore>();
        authClient = auth.get();
        cloudStore = store.get();
        if (signedIn) {
            CloudUser user = authClient->addAccount(kAdminEmail, "secret1");
            user.emailVerified = true;
            authClient->setStoredUser(user);
        }
        cloud = std::make_unique<CloudApp>("demo", std::move(auth), std::move(store));
    }

    StartOptions startOptions()
    {
        StartOptions options;
        options.storeFolder = folder();
        options.cloud = cloud.get();
        options.adminEmail = kAdminEmail;
        options.bible = bible.get();
        options.recordUsage = [this](bool signedIn) { pings << signedIn; };
        return options;
    }

    // What earlier runs stored.
    void seed(std::optional<UiLanguage> chosen, bool welcomeSeen, std::optional<QString> profile = std::nullopt)
    {
        AppSettings settings(folder());
        runTask(settings.load());
        if (chosen)
            runTask(settings.chooseLanguage(*chosen));
        if (welcomeSeen)
            runTask(settings.markWelcomeSeen());
        if (profile) {
            ProfileService profiles(folder(), bible.get());
            runTask(profiles.initialize());
            runTask(profiles.selectProfile(runTask(profiles.createProfile(*profile)).profile.id));
        }
    }

    // Lets the cloud work the start began end (a restore still pulling would resume into a
    // state already gone), then stops the sync service.
    static void settle(OstrelAppState &state)
    {
        waitUntil([&] { return !state.sync().isBusy(); });
        state.sync().dispose();
        drainEvents(20);
    }

    TestReminders reminders;
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    QString storeFolder;
    std::unique_ptr<MemoryAssetSource> assets;
    std::unique_ptr<BibleService> bible;
    QList<bool> pings;
    FakeAuthClient *authClient = nullptr;
    FakeCloudStore *cloudStore = nullptr;
    std::unique_ptr<CloudApp> cloud;
};

} // namespace ostrel::test
