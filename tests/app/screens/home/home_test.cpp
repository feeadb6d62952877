// The home screen: its navigation at each size, tab presses, back, the side menu's edge drag
// and the verse a tapped reminder hands over.

#include "app/screens/home/app_bottom_nav.h"
#include "app/screens/home/app_nav_rail.h"
#include "app/screens/home/nav_destination_button.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/widgets/app_menu_scope.h"
#include "app/widgets/kit/back_request.h"
#include "tests/app/screens/home/home_fixture.h"
#include "tests/support/keyboard_checks.h"
#include "tests/support/log_capture.h"

#include <QSignalSpy>
#include <QToolButton>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Looks up the AppMenuScope that reaches the Notes tab's first page. It returns false when no
// scope reaches that page, and otherwise the scope's showButton flag. Only the Notes tab is
// sampled.
bool pagesShowMenuButton(HomeScreen *home)
{
    const auto *scope = AppMenuScope::maybeOf(home->navigatorOf(HomeTab::notes)->firstPage());
    return scope && scope->value().showButton;
}

TEST_F(HomeTest, NavigationFollowsTheWindowSize)
{
    struct Case {
        QSize size;
        bool rail;
        bool compact;
    };
    // Width 599 keeps the bottom bar and 600 brings in the rail. With the rail shown, height 480
    // keeps it full while 479 makes it compact, so 800x479 gives a compact rail. At 599x400 the
    // bar stays, so height matters only once the rail is up.
    const Case cases[] = {
        {{599, 600}, false, false},
        {{600, 600}, true, false},
        {{800, 480}, true, false},
        {{800, 479}, true, true},
        {{599, 400}, false, false},
    };
    // The home screen is opened once and resized from case to case. This checks that switching
    // layouts in place leaves no duplicate or stale controls behind.
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        resize(c.size);
        EXPECT_EQ(home->isWide(), c.rail);
        EXPECT_EQ(home->rail() != nullptr, c.rail);
        EXPECT_EQ(home->bottomNav() != nullptr, !c.rail);
        // One control per key at any time.
        EXPECT_EQ(window->findChildren<QWidget *>("app-nav-rail").size(), c.rail ? 1 : 0);
        EXPECT_EQ(window->findChildren<QWidget *>("app-bottom-nav").size(), c.rail ? 0 : 1);
        // Whichever control is up, the Bible destination exists exactly once, because the rail and
        // the bar never coexist.
        EXPECT_EQ(window->findChildren<QWidget *>("nav-bible").size(), 1);
        EXPECT_EQ(window->findChildren<QWidget *>("rail-menu-button").size(), c.rail ? 1 : 0);
        // The menu button moves between the rail (wide) and the pages' own scope flag (narrow).
        // One of the two is always offered, never both.
        EXPECT_EQ(pagesShowMenuButton(home), !c.rail);
        if (c.rail) {
            EXPECT_EQ(home->rail()->isCompact(), c.compact);
            // A compact rail takes kCompactWidth; a full rail sits at exactly kFullMinWidth at
            // these sizes.
            EXPECT_EQ(home->rail()->width(), c.compact ? AppNavRail::kCompactWidth : AppNavRail::kFullMinWidth);
            // Only the compact rail gives the Bible button a tooltip; the full rail leaves it
            // empty.
            EXPECT_EQ(home->rail()->button(HomeTab::bible)->toolTip().isEmpty(), !c.compact);
        } else {
            // Bottom bar buttons carry their label as a tooltip at every narrow size.
            EXPECT_EQ(home->bottomNav()->button(HomeTab::notes)->toolTip(), "Notes");
        }
    }
}

TEST_F(HomeTest, TabsKeepTheirPagesAndReselectingReturnsToTheFirst)
{
    open();
    EXPECT_EQ(home->tab(), HomeTab::bible);
    EXPECT_TRUE(home->rail()->button(HomeTab::bible)->isSelected());
    // The pushed page is kept so later steps can check that the same widget survives a tab switch.
    QWidget *reader = push(HomeTab::bible);

    clickTab(HomeTab::notes);
    EXPECT_EQ(home->tab(), HomeTab::notes);
    EXPECT_TRUE(find<QWidget>("page-notes")->isVisible());
    // Switching tabs hides the Bible tab's pushed page rather than destroying it; the pointer
    // compare on the Bible tab's top page relies on that.
    EXPECT_FALSE(reader->isVisible());
    EXPECT_TRUE(home->rail()->button(HomeTab::notes)->isSelected());
    EXPECT_FALSE(home->rail()->button(HomeTab::bible)->isSelected());

    // Back on the Bible tab: its page is still there.
    clickTab(HomeTab::bible);
    EXPECT_EQ(stack(HomeTab::bible)->top(), reader);
    // Pressing Bible again returns to its first page; once more does nothing.
    clickTab(HomeTab::bible);
    // A press on the already active tab pops its stack back to the first page. The third press
    // finds depth 1 and changes nothing.
    EXPECT_EQ(stack(HomeTab::bible)->depth(), 1);
    clickTab(HomeTab::bible);
    EXPECT_EQ(stack(HomeTab::bible)->depth(), 1);
    EXPECT_EQ(home->tab(), HomeTab::bible);

    // The same through the bottom bar of a narrow window.
    resize({500, 600});
    // At width 500 the click goes through the bottom bar instead of the rail.
    clickTab(HomeTab::readingChart);
    EXPECT_EQ(home->tab(), HomeTab::readingChart);
    EXPECT_TRUE(home->bottomNav()->button(HomeTab::readingChart)->isSelected());
    // Widening again builds a rail that must show readingChart as selected. The selection
    // therefore has to come from the session, not from the rail that existed before.
    resize({800, 600});
    EXPECT_TRUE(home->rail()->button(HomeTab::readingChart)->isSelected());
}

TEST_F(HomeTest, BackPopsThenGoesToTheBibleTabAndNeverFurther)
{
    struct Case {
        HomeTab tab;
        bool pushed;
        bool refuses; // the pushed page refuses to go
        HomeTab tabAfter;
        int depthAfter;
    };
    // Case by case: an unpushed non-Bible tab goes to Bible; an unpushed Bible tab stays put with
    // the window still shown. A pushed page pops and the tab is kept. A page whose back guard
    // returns false stays, leaving depth 2.
    const Case cases[] = {
        {HomeTab::notes, false, false, HomeTab::bible, 1},
        {HomeTab::myPage, false, false, HomeTab::bible, 1},
        {HomeTab::bible, false, false, HomeTab::bible, 1},
        {HomeTab::bookmarks, true, false, HomeTab::bookmarks, 1},
        {HomeTab::bible, true, false, HomeTab::bible, 1},
        {HomeTab::notes, true, true, HomeTab::notes, 2},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(homeTabName(c.tab)));
        // The tab is set through the session, so no navigation click is involved.
        home->session()->setTab(c.tab);
        QWidget *focus = stack(c.tab)->firstPage();
        if (c.pushed) {
            focus = push(c.tab);
            if (c.refuses)
                setBackGuard(focus, [] { return false; });
        }
        // Escape goes to the focused page, so the back request starts inside the page as a user's
        // key would.
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        drainEvents();
        EXPECT_EQ(home->tab(), c.tabAfter);
        EXPECT_EQ(stack(c.tab)->depth(), c.depthAfter);
        // Back on the Bible tab's first page is the end of the chain and must never close or hide
        // the window.
        EXPECT_TRUE(window->isVisible());
        if (c.refuses) {
            // The guard is cleared before the cleanup pop so that pop is not refused. The next
            // case then starts from depth 1.
            setBackGuard(focus, {});
            stack(c.tab)->pop();
        }
    }
    // Alt+Left and the mouse's back button are back requests too.
    home->session()->setTab(HomeTab::notes);
    stack(HomeTab::notes)->firstPage()->setFocus();
    // Alt+Left on a non-Bible first page behaves like Escape and lands on Bible.
    QTest::keyClick(stack(HomeTab::notes)->firstPage(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(home->tab(), HomeTab::bible);
    home->session()->setTab(HomeTab::bookmarks);
    QTest::mouseClick(stack(HomeTab::bookmarks)->firstPage(), Qt::BackButton);
    EXPECT_EQ(home->tab(), HomeTab::bible);
}

// Esc that reaches the home screen from outside the page (nothing inside has the focus)
// leaves a page kept on Esc, as the page itself does.
TEST_F(HomeTest, EscFromBesideAPageKeptOnItLeavesIt)
{
    open();
    home->session()->setTab(HomeTab::bible);
    QWidget *kept = push(HomeTab::bible);
    // This page ignores Escape when it is sent to the page itself.
    setKeptOnEscape(kept);
    // The key goes to the home screen directly, so no widget inside the page sees it first.
    QTest::keyClick(home, Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(stack(HomeTab::bible)->top(), kept);
    EXPECT_EQ(home->tab(), HomeTab::bible);
    // Alt+Left sent the same way still pops the kept page, bringing the stack back to depth 1.
    QTest::keyClick(home, Qt::Key_Left, Qt::AltModifier);
    drainEvents();
    EXPECT_EQ(stack(HomeTab::bible)->depth(), 1);
}

TEST_F(HomeTest, SideMenuDragsOpenOnlyAtATabsFirstPage)
{
    open();
    QWidget *content = home->tabContent();
    // Presses at fromX in tabContent coordinates (y 200) on the current tab's top page. It then
    // moves right in 10px steps to 60px with a 2px vertical drift and releases. menuOpened counts
    // how often the side menu opened.
    auto drag = [&](int fromX) {
        QWidget *target = stack(home->tab())->top();
        const QPoint start = target->mapFrom(content, QPoint(fromX, 200));
        QTest::mousePress(target, Qt::LeftButton, {}, start);
        for (int dx = 10; dx <= 60; dx += 10)
            QTest::mouseMove(target, start + QPoint(dx, 2));
        QTest::mouseRelease(target, Qt::LeftButton, {}, start + QPoint(60, 2));
        drainEvents();
    };
    // x = 5 is within the content's left edge, so this drag opens the menu.
    drag(5);
    EXPECT_EQ(menuOpened, 1);
    // Not from the middle of the page.
    drag(200);
    EXPECT_EQ(menuOpened, 1);
    // Not while a page is pushed; the rail's menu button still opens it.
    push(HomeTab::bible);
    drag(5);
    EXPECT_EQ(menuOpened, 1);
    QTest::mouseClick(find<QToolButton>("rail-menu-button"), Qt::LeftButton);
    EXPECT_EQ(menuOpened, 2);
    // The pages' own menu button (narrow windows) goes through the scope.
    resize({500, 600});
    AppMenuScope::maybeOf(stack(HomeTab::bible)->top())->value().onOpenMenu();
    EXPECT_EQ(menuOpened, 3);
}

// On wide windows the rail stands at the window's edge: the drag starts there too, and the rail
// control it starts on is not pressed by it.
TEST_F(HomeTest, SideMenuDragsOpenFromTheWindowsEdgeOverTheRail)
{
    open({800, 600});
    ASSERT_TRUE(home->isWide());
    home->session()->setTab(HomeTab::notes);
    drainEvents();
    // window->childAt puts the press on whatever widget is under that window point, here a rail
    // button. This exercises the drag starting on a control.
    auto drag = [&](QPoint fromInWindow) {
        QWidget *target = window->childAt(fromInWindow);
        ASSERT_NE(target, nullptr);
        const QPoint start = target->mapFrom(window, fromInWindow);
        QTest::mousePress(target, Qt::LeftButton, {}, start);
        for (int dx = 10; dx <= 60; dx += 10)
            QTest::mouseMove(target, start + QPoint(dx, 2));
        QTest::mouseRelease(target, Qt::LeftButton, {}, start + QPoint(60, 2));
        drainEvents();
    };
    // On the Bible destination of the rail, at the window's left edge.
    QWidget *bibleButton = home->rail()->button(HomeTab::bible);
    // x = 5 is the window's left edge, and y is the Bible button's centre in window coordinates.
    const QPoint onBible(5, bibleButton->mapTo(window, bibleButton->rect().center()).y());
    drag(onBible);
    EXPECT_EQ(menuOpened, 1);
    // The tab stays on Notes, so the press, move and release were taken as a drag and not as a
    // click on the Bible destination.
    EXPECT_EQ(home->tab(), HomeTab::notes) << "the drag did not press the destination";
    // y = 590 sits near the window's bottom, below the rail's destinations.
    drag({5, 590});
    EXPECT_EQ(menuOpened, 2);
    // Not from further in on the rail, and not while a page is pushed.
    drag({40, 590});
    EXPECT_EQ(menuOpened, 2);
    push(HomeTab::notes);
    drag({5, 590});
    EXPECT_EQ(menuOpened, 2);
}

TEST_F(HomeTest, ReminderVerseOpensInTheBibleTab)
{
    struct Case {
        const char *name;
        DailyVerse verse;
        bool opens;
        QString savedAfter;
        QString currentAfter;
    };
    // Only the first field (the translation) and bookId, chapter and number are read here. bsb is
    // not shipped, so the verse opens in the current hlv. exo is absent from the hlv index and
    // chapter 51 exceeds gen. The last two cases fail against web's index, so both translations
    // stay hlv.
    const Case cases[] = {
        {"shipped translation", {"web", "psa", "Psalms", 1, "1", ""}, true, "web", "web"},
        {"not shipped: the current one", {"bsb", "gen", "gen", 1, "2", ""}, true, "hlv", "hlv"},
        {"book not in the index", {"hlv", "exo", "exo", 1, "1", ""}, false, "hlv", "hlv"},
        {"chapter beyond the book", {"hlv", "gen", "gen", 51, "1", ""}, false, "hlv", "hlv"},
        // Checked against the index of the translation named, which changes nothing unless the
        // verse opens.
        {"book not in the named translation", {"web", "xyz", "xyz", 1, "1", ""}, false, "hlv", "hlv"},
        {"chapter beyond the named translation's book", {"web", "psa", "psa", 2, "1", ""}, false, "hlv", "hlv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the saved and current translation to hlv and opens a fresh home screen,
        // so no case inherits the last one's translation or stack.
        runTask(settings.setBibleTranslation("hlv"));
        runTask(bible.useTranslation("hlv"));
        open();
        QSignalSpy opened(home, &HomeScreen::verseOpened);
        // Starting on Notes makes the switch to Bible visible. The switch happens whether or not
        // the verse opens.
        home->session()->setTab(HomeTab::notes);
        LogCapture log;
        bus.open(c.verse);
        // The wait ends on either the verseOpened signal or a log line with kLogPrefix, so the
        // success and failure paths both finish without a timeout.
        EXPECT_TRUE(waitUntil([&] { return !opened.isEmpty() || log.contains(PendingVerseOpener::kLogPrefix); }));
        // The bus holds no pending verse afterwards, even after a failure.
        EXPECT_EQ(bus.pending(), std::nullopt);
        EXPECT_EQ(home->tab(), HomeTab::bible);
        EXPECT_EQ(settings.bibleTranslation(), c.savedAfter);
        EXPECT_EQ(bible.translation(), c.currentAfter);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1);
            const auto verse = opened.first().first().value<VerseToOpen>();
            // chapter is converted to int to match VerseToOpen's chapter field.
            EXPECT_EQ(verse, (VerseToOpen{c.verse.bookId, int(c.verse.chapter), c.verse.number}));
            EXPECT_NE(qobject_cast<ReaderScreen *>(stack(HomeTab::bible)->top()), nullptr);
        } else {
            // A verse that fails to open pushes no reader, so the Bible tab stays at its first
            // page.
            EXPECT_EQ(stack(HomeTab::bible)->depth(), 1);
            EXPECT_TRUE(log.contains(PendingVerseOpener::kLogPrefix));
        }
        // The home screen is deleted and cleared so the next open() builds a new one; drainEvents
        // lets the deletion run.
        delete home;
        home = nullptr;
        drainEvents();
    }
}

TEST_F(HomeTest, ReminderVerseHandedOverBeforeHomeOpensAfterItsFirstFrame)
{
    // The verse is handed to the bus before home exists, so it waits as pending until home picks
    // it up after showing. The test polls for depth 2 instead of checking at once.
    bus.open({"hlv", "jhn", "jhn", 3, "16", ""});
    open();
    ASSERT_TRUE(waitUntil([&] { return stack(HomeTab::bible)->depth() == 2; }));
    EXPECT_EQ(bus.pending(), std::nullopt);

    // Two taps in a row: two readers, the second on top.
    QSignalSpy opened(home, &HomeScreen::verseOpened);
    // Two taps in a row are both honoured: depth goes from 2 to 4, and the last signal carries the
    // second verse.
    bus.open({"hlv", "gen", "gen", 1, "1", ""});
    bus.open({"hlv", "jhn", "jhn", 1, "2", ""});
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(stack(HomeTab::bible)->depth(), 4);
    EXPECT_EQ(opened.last().first().value<VerseToOpen>(), (VerseToOpen{"jhn", 1, "2"}));
}

TEST_F(HomeTest, LabelsFollowTheLanguageAndTextScaleStopsAt1_3)
{
    open();
    // The nw copy is provided on the window, and the rail's labels and menu tooltip must follow
    // it.
    AppCopyScope::provide(window, AppCopy(UiLanguage::nw));
    drainEvents();
    NavDestinationButton *bible = home->rail()->button(HomeTab::bible);
    EXPECT_EQ(bible->text(), AppCopy(UiLanguage::nw).bible());
    EXPECT_EQ(home->rail()->menuButton()->toolTip(), AppCopy(UiLanguage::nw).menu());

    const int plain = bible->sizeHint().height();
    ThemeApplier::apply(window, AppTheme::lightTheme(), 1.3);
    const int scaled = bible->sizeHint().height();
    // 28/18 is about 1.56, beyond 1.3. The button's height must equal the 1.3 height, so the label
    // scale stops at 1.3.
    ThemeApplier::apply(window, AppTheme::lightTheme(), 28.0 / 18.0);
    EXPECT_GT(scaled, plain);
    EXPECT_EQ(bible->sizeHint().height(), scaled);
}

TEST_F(HomeTest, RailLabelsWrapBetweenWordsAtEveryTextSize)
{
    open();
    // This covers 3 languages × 3 scales × every tab × unselected and selected. The wrapped lines
    // joined by spaces must equal the simplified text, so breaks fall only between words and no
    // word is lost. Failures print the lines joined by '|' to show where they broke.
    for (UiLanguage language : {UiLanguage::en, UiLanguage::nw, UiLanguage::ko}) {
        AppCopyScope::provide(window, AppCopy(language));
        for (double scale : {1.0, 1.3, 28.0 / 18.0}) {
            ThemeApplier::apply(window, AppTheme::lightTheme(), scale);
            drainEvents();
            for (HomeTab tab : kHomeTabs) {
                NavDestinationButton *button = home->rail()->button(tab);
                for (bool selected : {false, true}) {
                    button->setSelected(selected);
                    const QStringList lines = button->labelLines();
                    EXPECT_EQ(lines.join(' '), button->text().simplified())
                        << uiLanguageCode(language).toStdString() << " at " << scale << ": "
                        << lines.join('|').toStdString();
                }
            }
        }
    }
}

} // namespace

// Tab from the reader's last control goes on to the rail (its menu button opens the side
// menu) or the bottom bar, and from there back into the reader at its start; Shift+Tab walks
// the same round backwards.
TEST_F(HomeTest, TheReadersTabCycleTakesInTheRailAndTheBottomBar)
{
    const QStringList destinations{"nav-notes", "nav-bible", "nav-bookmarks", "nav-readingChart", "nav-myPage"};
    for (const QSize size : {QSize(1280, 800), QSize(500, 800)}) {
        SCOPED_TRACE(size.width());
        bus.open({"hlv", "jhn", "jhn", 3, "16", ""});
        // The reader is opened through the bus at both a wide and a narrow size, and the test
        // waits until it is on top and loaded before focusing reader-keys.
        open(size);
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<ReaderScreen *>(stack(HomeTab::bible)->top()); }));
        auto *reader = qobject_cast<ReaderScreen *>(stack(HomeTab::bible)->top());
        ASSERT_TRUE(waitUntil([&] { return !reader->session()->isLoading(); }));
        QWidget *keys = reader->findChild<QWidget *>("reader-keys");
        keys->setFocus(Qt::TabFocusReason);
        drainEvents();

        QStringList round = keysOf(walkTab(40));
        ASSERT_TRUE(round.contains("reader-keys")) << qPrintable(round.join(" > "));
        // Starting from reader-keys, the 40-step walk is cut at its first return to reader-keys,
        // which gives exactly one full cycle ending on reader-keys.
        round = round.mid(0, round.indexOf("reader-keys") + 1);
        // Width 600 and up has the rail, whose menu button comes before the five destinations;
        // narrower windows have the bottom bar's destinations only.
        const QStringList around = size.width() >= 600 ? QStringList{"rail-menu-button"} + destinations : destinations;
        EXPECT_EQ(round.first(), "reader-back");
        // The cycle's tail must be the navigation controls followed by reader-keys, and the step
        // before them is textScaleUp, the reader's last control.
        EXPECT_EQ(round.mid(round.size() - 1 - around.size()).join(" > ").toStdString(),
                  (around + QStringList{"reader-keys"}).join(" > ").toStdString());
        EXPECT_EQ(round.at(round.size() - 2 - around.size()), "textScaleUp");

        keys->setFocus(Qt::TabFocusReason);
        // Shift+Tab for round.size() steps, reversed, must give reader-keys followed by the
        // forward round without its final reader-keys. For a round A > B > K, going backwards from
        // K visits B, A, K, which reversed reads K > A > B.
        QStringList back = keysOf(walkTab(int(round.size()), false));
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back.join(" > ").toStdString(),
                  (QStringList{"reader-keys"} + round.mid(0, round.size() - 1)).join(" > ").toStdString());
        delete home;
        home = nullptr;
        drainEvents();
    }
}
