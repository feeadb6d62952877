#include "app/screens/home/home_pages.h"

#include "app/screens/bible_books/bible_books_screen.h"
#include "app/screens/bookmarks/bookmarks_screen.h"
#include "app/screens/drawer/app_drawer.h"
#include "app/screens/home/home_screen.h"
#include "app/screens/my_page/settings_screen.h"
#include "app/screens/notes/notes_screen.h"
#include "app/screens/reading_chart/reading_chart_screen.h"
#include "app/widgets/kit/overlay_host.h"

#include <QPointer>

namespace ostrel {

namespace {

QWidget *makeAppPage(HomeTab tab, HomeScreen *home)
{
    const HomeInputs &in = home->inputs();
    switch (tab) {
    case HomeTab::notes:
        return new NotesScreen(NotesInputs{.profiles = in.profiles, .bible = in.bible, .assets = in.assets});
    case HomeTab::bible:
        return new BibleBooksScreen(
            BibleBooksInputs{.profiles = in.profiles,
                             .auth = in.auth,
                             .sync = in.sync,
                             .settings = in.settings,
                             .isAdmin = home->isAdmin(),
                             .bible = in.bible,
                             .assets = in.assets});
    case HomeTab::bookmarks:
        return new BookmarksScreen(BookmarksInputs{
            .profiles = in.profiles, .isAdmin = home->isAdmin(), .bible = in.bible, .assets = in.assets});
    case HomeTab::readingChart:
        return new ReadingChartScreen(ReadingChartInputs{
            .profiles = in.profiles, .isAdmin = home->isAdmin(), .bible = in.bible, .assets = in.assets});
    case HomeTab::myPage: {
        SettingsScreen::Options options;
        options.bible = in.bible;
        options.versions = in.versions;
        options.adminEmail = in.adminEmail;
        return new SettingsScreen(in.profiles, in.auth, in.sync, in.settings, home->isAdmin(), in.onLogout,
                                  std::move(options));
    }
    }
    return nullptr;
}

void openAppMenu(HomeScreen *home)
{
    OverlayHost *host = OverlayHost::of(home);
    if (!host)
        return;
    const HomeInputs &in = home->inputs();
    const QPointer<HomeScreen> guard(home);
    AppDrawer::Options options;
    options.bible = in.bible;
    auto *drawer = new AppDrawer(
        in.profiles, in.settings, home->isAdmin(),
        [guard] {
            if (guard)
                guard->select(HomeTab::myPage);
        },
        [guard] {
            if (guard)
                guard->select(HomeTab::readingChart);
        },
        options);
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
