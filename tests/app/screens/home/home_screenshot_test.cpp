// Saves the home screen with the app's own pages when OSTREL_SCREENSHOTS names a folder: at
// 800x600 and 1280x800 with the rail, at 1280x460 with the compact rail, at 480x800 with the
// bottom bar, and with the side menu open; light and dark, and Korean. The checks hold either
// way.

#include "app/screens/home/app_nav_rail.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/side_menu_overlay.h"
#include "tests/app/screens/home/home_fixture.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshots.h"

using namespace ostrel;
using namespace ostrel::test;

namespace {

TEST_F(HomeTest, Screenshots)
{
    runTask(profiles.selectProfile(runTask(profiles.createProfile("Ann")).profile.id));
    open({800, 600}, HomePages::appPages());
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        const QString tone = theme.brightness == Brightness::dark ? "dark" : "light";
        ThemeApplier::apply(window, theme);
        for (QSize size : {QSize(800, 600), QSize(1280, 800), QSize(1280, 460), QSize(480, 800)}) {
            resize(size);
            EXPECT_EQ(home->rail() && home->rail()->isCompact(), size.height() < 480 && size.width() >= 600);
            saveScreenshot(window, QStringLiteral("home_%1x%2_%3").arg(size.width()).arg(size.height()).arg(tone));
        }
        resize({800, 600});
        home->openMenu();
        drainEvents();
        EXPECT_NE(find<QWidget>("app-drawer"), nullptr);
        if (SideMenuOverlay *menu = OverlayHost::of(window)->sideMenu())
            menu->finishSlide(); // the picture shows the menu in place, not its first frame
        drainEvents();
        saveScreenshot(window, "home_menu_" + tone);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
        drainEvents();
        flushDeletes();
    }
    ThemeApplier::apply(window, AppTheme::lightTheme());
    AppCopyScope::provide(window, AppCopy(UiLanguage::ko));
    for (QSize size : {QSize(1280, 800), QSize(480, 800)}) {
        resize(size);
        saveScreenshot(window, QStringLiteral("home_ko_%1x%2").arg(size.width()).arg(size.height()));
    }
}

TEST_F(HomeTest, EveryTabAndTheSideMenuAreWholeAtTheLargestTextSize)
{
    runTask(profiles.selectProfile(runTask(profiles.createProfile("Ann")).profile.id));
    runTask(profiles.updateFontSize(28));
    const VerseReference genesis{"gen", 1, "1"};
    runTask(profiles.addBookmark(genesis));
    runTask(profiles.addUnderline({"jhn", 1, "1"}, HighlightColor::yellow));
    runTask(profiles.addNote(Note::create("Creation\nIn the beginning God created the heavens and the earth.",
                                          "Creation", {.linkedVerses = QList<VerseReference>{genesis}})));
    runTask(profiles.setChapterRead("gen", 1, true));
    open({800, 600}, HomePages::appPages());
    for (HomeTab tab : kHomeTabs) {
        clickTab(tab);
        expectWholeAtLargestText(window, "home_large_text_" + homeTabName(tab));
    }
    expectWholeAtLargestText(window, "home_large_text_menu", [this] {
        if (!find<QWidget>("app-drawer")) {
            home->openMenu();
            drainEvents();
        }
        if (SideMenuOverlay *menu = OverlayHost::of(window)->sideMenu())
            menu->finishSlide();
        drainEvents();
    });
}

} // namespace
