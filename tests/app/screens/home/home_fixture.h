/*
 * Builds a home screen over a fixed set of services that are members of the fixture. Each member
 * is built from the ones declared above it, so their order matters. SetUp writes the Bible assets
 * and loads the profiles, settings and primary translation. open() then links the services to the
 * screen and adds the screen to the window. The helpers stack, push and clickTab work only after
 * open(). TearDown deletes the screen before the base fixture tears down.
 */
#pragma once

// A home screen in a shown window over services on a temporary folder, offline, with the
// small Bible fixture (Genesis and John of the primary text, and a "web" bundle), its own
// verse-open bus, and plain first pages ("page-" + the tab's name) unless a test wants the
// app's own. Opening the side menu is counted.

#include "app/l10n/app_copy_scope.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/home/home_session.h"
#include "app/services/bible/bible_service.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/reminders/verse_open_bus.h"
#include "app/services/settings/app_settings.h"
#include "app/widgets/kit/page_stack.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/test_screen_services.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace ostrel::test {

// The "web" bundle holds Genesis 1:1 and Psalm 1:1, so a second translation exists with a book
// that the primary fixture text does not have.
inline const QByteArray kWebBundle = R"({"title": "Web", "copyright": "None",
  "chapters": {"GEN_1": {"1": "In the beginning"}, "PSA_1": {"1": "Blessed is the man"}}})";

class HomeTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        putPrimary(assets);
        putBundle(assets, "web", kWebBundle,
                  R"({"books":{"GEN":["Genesis","Genesis"],"PSA":["Psalms","Psalms"]},"shortTitle":"WEB"})");
        // Profiles and settings are loaded before the translation is chosen, all awaited, so
        // open() finds them ready.
        runTask(profiles.initialize());
        runTask(settings.load());
        runTask(bible.useTranslation("hlv"));
    }

    void TearDown() override
    {
        // The screen is deleted while the member services it was built over still exist. If open()
        // never ran, deleting null does nothing.
        delete home;
        KitTest::TearDown();
    }

    HomePages standInPages()
    {
        HomePages pages;
        // Each tab's first page is a centred label named after the tab, for example "page-" plus
        // the tab's name. It takes strong focus, so focus checks have a target.
        pages.firstPage = [](HomeTab tab, HomeScreen *) {
            auto *page = new QLabel(homeTabName(tab));
            page->setObjectName(QStringLiteral("page-") + homeTabName(tab));
            page->setAlignment(Qt::AlignCenter);
            page->setFocusPolicy(Qt::StrongFocus);
            return page;
        };
        // Only counts the request; no menu opens with these pages.
        pages.openMenu = [this](HomeScreen *) { ++menuOpened; };
        return pages;
    }

    HomeScreen *open(QSize size = QSize(800, 600), std::optional<HomePages> pages = std::nullopt)
    {
        // The handles are filled before the screen is constructed, so it is built with the auth,
        // sync, settings and verse bus.
        services.handle.auth = &auth;
        services.handle.sync = &sync;
        services.handle.settings = &settings;
        services.handle.bus = &bus;
        HomeInputs inputs;
        inputs.onLogout = [this] { ++loggedOut; };
        inputs.pages = pages ? *pages : standInPages();
        // The window is resized before the screen exists, so its first layout already uses the
        // requested size.
        window->resize(size);
        home = new HomeScreen(services, std::move(inputs));
        window->layout()->addWidget(home);
        drainEvents();
        return home;
    }

    void resize(QSize size)
    {
        window->resize(size);
        drainEvents();
    }

    PageStack *stack(HomeTab tab) const { return home->navigatorOf(tab); }

    // Pushes a plain page onto the tab's stack and gives it the focus.
    QWidget *push(HomeTab tab)
    {
        auto *page = new QLabel("pushed");
        page->setObjectName("pushed-page");
        page->setFocusPolicy(Qt::StrongFocus);
        // The page goes onto the tab's own stack and then takes the focus, so tests can check
        // where focus goes when tabs switch or pages pop.
        stack(tab)->pushPage(page);
        page->setFocus();
        drainEvents();
        return page;
    }

    void clickTab(HomeTab tab)
    {
        // Tab buttons are looked up by homeTabKey, and the failure message names that key.
        QWidget *button = find<QWidget>(homeTabKey(tab));
        ASSERT_NE(button, nullptr) << qPrintable(homeTabKey(tab));
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }

    QTemporaryDir dir;
    MemoryAssetSource assets;
    // The members are constructed in this order: assets feed the Bible, the Bible and the folder
    // feed the profiles, and the profiles feed sync and the screen services.
    BibleService bible{&assets};
    ProfileService profiles{dir.path(), &bible};
    AppSettings settings{dir.path()};
    // Auth and sync are given null cloud pointers, so the screen runs with no cloud behind it.
    AuthService auth{nullptr};
    FirestoreSyncService sync{&profiles, nullptr};
    VerseOpenBus bus;
    TestScreenServices services{profiles, bible};
    HomeScreen *home = nullptr;
    int menuOpened = 0;
    int loggedOut = 0;
};

} // namespace ostrel::test
