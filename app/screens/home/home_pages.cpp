/*
 * Supplies the app's default HomePages. One entry is a factory that builds each tab's first screen
 * from the home screen's services and inputs. The other opens the menu by handing a new AppDrawer
 * to the side-menu overlay. HomeScreen takes from appPages only the entries its own HomePages
 * leaves empty.
 */
#include "app/screens/home/home_pages.h"

#include "app/screens/bible_books/bible_books_screen.h"
#include "app/screens/bookmarks/bookmarks_screen.h"
#include "app/screens/drawer/app_drawer.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/my_page/settings_screen.h"
#include "app/screens/notes/notes_screen.h"
#include "app/screens/reading_chart/reading_chart_screen.h"
#include "app/screens/screen_services.h"
#include "app/widgets/kit/overlay_host.h"

#include <QPointer>

namespace ostrel {

namespace {

QWidget *makeAppPage(HomeTab tab, HomeScreen *home)
{
    const ScreenServices &services = home->services();
    const HomeInputs &in = home->inputs();
    switch (tab) {
    case HomeTab::notes:
        return new NotesScreen(services);
    case HomeTab::bible:
        return new BibleBooksScreen(services);
    case HomeTab::bookmarks:
        return new BookmarksScreen(services);
    case HomeTab::readingChart:
        return new ReadingChartScreen(services);
    // Only the My page settings screen takes extra inputs: the versions, the admin email and the
    // logout callback.
    case HomeTab::myPage: {
        SettingsScreen::Options options;
        options.versions = in.versions;
        options.adminEmail = in.adminEmail;
        return new SettingsScreen(services, in.onLogout, std::move(options));
    }
    }
    // Returns null for any tab value not handled above.
    return nullptr;
}

void openAppMenu(HomeScreen *home)
{
    OverlayHost *host = OverlayHost::of(home);
    // Without an overlay host, the menu does not open.
    if (!host)
        return;
    const ScreenServices &services = home->services();
    // The drawer is not tied to the home screen's lifetime, so its callbacks hold a QPointer and
    // do nothing once the home screen is destroyed.
    const QPointer<HomeScreen> guard(home);
    auto *drawer = new AppDrawer(
        services,
        [guard] {
            if (guard)
                guard->select(HomeTab::myPage);
        },
        [guard] {
            if (guard)
                guard->select(HomeTab::readingChart);
        });
    host->openSideMenu(drawer);
}

} // namespace

HomePages HomePages::appPages()
{
    HomePages pages;
    pages.firstPage = makeAppPage;
    pages.openMenu = openAppMenu;
    return pages;
}

} // namespace ostrel
