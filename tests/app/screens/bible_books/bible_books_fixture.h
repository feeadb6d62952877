#pragma once

// The Bible books page as the first page of a stack in a shown window, over the shipped Bible
// text, with a profile "Anna" active, settings in a temporary folder, and the account services
// offline or, with startCloud(), on the fake cloud clients.

#include "app/platform/cloud/cloud_app.h"
#include "app/screens/bible_books/bible_books_screen.h"
#include "app/screens/bible_books/bible_books_session.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/settings/app_settings.h"
#include "app/widgets/kit/tab_bar.h"
#include "tests/app/screens/screen_fixture.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/fake_cloud_store.h"

#include <memory>

namespace ostrel::test {

class BooksTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        runTask(settings.load());
        auth = std::make_unique<AuthService>();
        runTask(auth->initialize());
    }

    void TearDown() override
    {
        ScreenTest::TearDown();
        if (sync)
            sync->dispose();
        for (int i = 0; i < 600 && sync && sync->isBusy(); ++i) {
            clock.advance(std::chrono::seconds(1));
            drainEvents(1);
        }
    }

    // The account and sync services on the fake cloud, signed in anonymously.
    void startCloud()
    {
        auto fakeAuth = std::make_unique<FakeAuthClient>();
        auto fakeStore = std::make_unique<FakeCloudStore>();
        cloud = std::make_unique<CloudApp>(QStringLiteral("demo"), std::move(fakeAuth), std::move(fakeStore));
        auth = std::make_unique<AuthService>(cloud.get());
        runTask(auth->initialize());
        sync = std::make_unique<FirestoreSyncService>(&profiles, cloud.get());
        runTask(sync->initialize());
        EXPECT_TRUE(waitUntil([this] { return auth->user().has_value() && !sync->isBusy(); }));
    }

    void setPosition(const QString &bookId, int chapter)
    {
        ReadingPosition position;
        position.bookId = bookId;
        position.chapter = chapter;
        runTask(profiles.updateReadingPosition(position));
        settle();
    }

    // A new page in a new stack; waits until it has loaded and made its content (under a
    // reopened reader, once that reader has drawn). `other` stands in for the shared Bible
    // service.
    BibleBooksScreen *open(QSize size = {800, 600}, BibleService *other = nullptr)
    {
        screen = new BibleBooksScreen(pageServices(other));
        place(screen, size);
        EXPECT_TRUE(waitUntil([this] { return !screen->isLoading() && screen->tabs(); }));
        drainEvents();
        return screen;
    }

    // The handle a new page gets: the account services as they are now, and `other` in place
    // of the Bible text when given.
    const ScreenServices &pageServices(BibleService *other = nullptr)
    {
        services.handle.auth = auth.get();
        services.handle.sync = sync.get();
        services.handle.settings = &settings;
        services.handle.bible = other ? other : &bible;
        return services;
    }

    QString tabText(int index) const { return screen->tabs()->tab(index)->text(); }

    QTemporaryDir settingsDir;
    AppSettings settings{settingsDir.path()};
    std::unique_ptr<CloudApp> cloud;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<FirestoreSyncService> sync;
    BibleBooksScreen *screen = nullptr;
};

} // namespace ostrel::test
