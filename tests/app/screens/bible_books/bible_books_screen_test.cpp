#include "app/screens/bible_books/book_tile.h"
#include "app/screens/bible_books/continue_reading_button.h"
#include "app/screens/bible_books/copyright_line.h"
#include "app/screens/bible_books/testament_list.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/account_link/account_link_guide.h"
#include "app/widget_tree/paint_watch.h"
#include "app/widgets/kit/page_app_bar.h"
#include "tests/app/screens/bible_books/bible_books_fixture.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/log_capture.h"
#include "tests/support/memory_asset_source.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace ostrel;
using namespace ostrel::test;

namespace {

ReaderScreen *readerOn(PageStack *stack)
{
    return qobject_cast<ReaderScreen *>(stack->top());
}

TEST_F(BooksTest, ShowsBothTestamentsWithTheirCountsAndTheCopyright)
{
    open();
    EXPECT_EQ(key<QWidget>("bible-books-screen")->findChild<PageAppBar *>()->title(), "Bible");
    EXPECT_EQ(tabText(0), "Old Testament (39)");
    EXPECT_EQ(tabText(1), "New Testament (27)");
    EXPECT_EQ(screen->oldTestamentList()->rowCount(), 39);
    EXPECT_EQ(screen->newTestamentList()->rowCount(), 27);
    ASSERT_TRUE(key<BookTile>("book-tile-gen"));
    EXPECT_TRUE(key<BookTile>("book-tile-gen")->isVisible());
    EXPECT_EQ(key<BookTile>("book-tile-gen")->chapterCountText(), "50 chapters");
    EXPECT_FALSE(key<BookTile>("book-tile-mat")->isVisible());
    EXPECT_EQ(key<CopyrightLine>("bible-books-copyright")->text(), bible.index()->copyright);

    click("new-testament-tab");
    EXPECT_TRUE(key<BookTile>("book-tile-mat")->isVisible());
    EXPECT_FALSE(key<BookTile>("book-tile-gen")->isVisible());
}

TEST_F(BooksTest, LargeTextMakesTheTabBarScroll)
{
    open();
    EXPECT_FALSE(screen->tabs()->isScrollable());
    ThemeApplier::apply(window, AppTheme::lightTheme(), 28.0 / 18);
    drainEvents();
    EXPECT_TRUE(screen->tabs()->isScrollable());
}

struct BannerCase {
    const char *name;
    const char *bookId; // none: no position
    bool shows;
};

class Banner : public BooksTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banner, ShowsOnlyAPositionInTheIndexAndReopensItOnce)
{
    const BannerCase &c = GetParam();
    if (c.bookId)
        setPosition(c.bookId, 3);
    open();
    auto *banner = key<ContinueReadingButton>("continue-reading");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->isVisibleTo(screen), c.shows); // under the reader where it reopened
    // The page reopened the reader by itself only where the banner shows.
    EXPECT_EQ(readerOn(stack) != nullptr, c.shows);
    if (!c.shows)
        return;
    EXPECT_EQ(banner->text(), "Continue reading");
    EXPECT_EQ(banner->chapterText(), "John 3");
    EXPECT_EQ(readerOn(stack)->session()->bookId(), "jhn");
    EXPECT_EQ(readerOn(stack)->session()->chapterNumber(), 3);

    stack->pop();
    drainEvents();
    ASSERT_EQ(stack->top(), screen);
    click("continue-reading");
    ASSERT_TRUE(readerOn(stack));
    EXPECT_EQ(readerOn(stack)->session()->chapterNumber(), 3);
}

INSTANTIATE_TEST_SUITE_P(Positions, Banner,
                         ::testing::Values(BannerCase{"none", nullptr, false}, BannerCase{"inIndex", "jhn", true},
                                           BannerCase{"notInIndex", "xyz", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BooksTest, ReopensTheLastChapterOncePerPage)
{
    setPosition("rom", 8);
    open();
    ASSERT_TRUE(readerOn(stack));
    stack->pop();
    drainEvents();

    // Rebuilds of the same page do not reopen it.
    setPosition("rom", 9);
    runTask(settings.setThemeMode(ThemeMode::dark));
    drainEvents();
    EXPECT_EQ(stack->top(), screen);
    EXPECT_EQ(key<ContinueReadingButton>("continue-reading")->chapterText(), "Romans 9");

    // A new page (the home screen made again) does, once.
    open();
    ASSERT_TRUE(readerOn(stack));
    EXPECT_EQ(readerOn(stack)->session()->chapterNumber(), 9);
    EXPECT_TRUE(screen->session()->isResumed());
}

// The reopened reader covers the page before its first frame: the page's content (its bar,
// tabs, banner and book tiles) waits for that frame, and is there, whole, once it is drawn
// and when the reader closes.
TEST_F(BooksTest, TheBooksUnderTheReopenedChapterComeAfterItIsDrawn)
{
    setPosition("jhn", 3);
    int tilesWhenReopened = -1;
    bool contentWhenReopened = true;
    bool chapterPainted = false;
    bool contentBeforeChapterPainted = false;
    screen = new BibleBooksScreen(pageServices());
    QObject::connect(screen, &BibleBooksScreen::readerOpened, [&](QWidget *reader) {
        tilesWhenReopened = screen->oldTestamentList()->rowCount();
        contentWhenReopened = screen->findChild<ContinueReadingButton *>() || screen->findChild<PageAppBar *>();
        afterPainted(reader, [&] { chapterPainted = true; });
    });
    place(screen);
    ASSERT_TRUE(waitUntil([&] { return readerOn(stack) != nullptr; }));
    EXPECT_EQ(tilesWhenReopened, 0);
    EXPECT_FALSE(contentWhenReopened);
    ReaderScreen *reader = readerOn(stack);

    // Made behind the reader, without the page showing, after the reader's frame.
    ASSERT_TRUE(waitUntil([&] {
        if (screen->findChild<ContinueReadingButton *>() && !chapterPainted)
            contentBeforeChapterPainted = true;
        return screen->oldTestamentList()->rowCount() > 0;
    }));
    EXPECT_FALSE(contentBeforeChapterPainted);
    EXPECT_TRUE(chapterPainted);
    EXPECT_TRUE(reader->chapter().has_value());
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(stack->top(), reader);
    EXPECT_EQ(screen->oldTestamentList()->rowCount(), 39);
    EXPECT_EQ(screen->newTestamentList()->rowCount(), 27);
    EXPECT_EQ(tabText(0), "Old Testament (39)");

    stack->pop();
    drainEvents();
    EXPECT_TRUE(key<BookTile>("book-tile-gen")->isVisible());
    EXPECT_EQ(key<ContinueReadingButton>("continue-reading")->chapterText(), "John 3");
}

// The page shown before the reopened reader has drawn (the reader closed at once) makes its
// content then, whole, before it is seen.
TEST_F(BooksTest, ThePageShownBeforeTheReopenedChapterIsDrawnIsWhole)
{
    setPosition("jhn", 3);
    screen = new BibleBooksScreen(pageServices());
    QObject::connect(screen, &BibleBooksScreen::readerOpened, [&] { stack->pop(); });
    place(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->isVisible() && stack->top() == screen; }));
    ASSERT_TRUE(key<BookTile>("book-tile-gen"));
    EXPECT_TRUE(key<BookTile>("book-tile-gen")->isVisible());
    EXPECT_EQ(tabText(0), "Old Testament (39)");
    EXPECT_EQ(key<ContinueReadingButton>("continue-reading")->chapterText(), "John 3");
    EXPECT_FALSE(key<QWidget>("bible-books-loading")->isVisible());
}

TEST_F(BooksTest, ABookOpensThePickerAndTheChapterOnTheBibleTabsStack)
{
    open();
    QWidget *opened = nullptr;
    QObject::connect(screen, &BibleBooksScreen::readerOpened, [&](QWidget *reader) { opened = reader; });
    click("new-testament-tab");
    click("book-tile-jhn");
    ASSERT_EQ(stack->top()->objectName(), "passage-picker-page");
    click("picker-book-rom");
    click("chapter-button-8");

    ReaderScreen *reader = readerOn(stack);
    ASSERT_TRUE(reader);
    EXPECT_EQ(opened, reader);
    EXPECT_EQ(reader->session()->bookId(), "rom");
    EXPECT_EQ(reader->session()->chapterNumber(), 8);
    EXPECT_EQ(reader->session()->services().profiles, &profiles);
    EXPECT_FALSE(reader->session()->inputs().focusVerse.has_value());
    EXPECT_EQ(stack->depth(), 2); // the picker is gone

    stack->pop();
    drainEvents();
    EXPECT_EQ(stack->top(), screen);
    EXPECT_EQ(screen->tabs()->currentIndex(), 1);
}

TEST_F(BooksTest, TheKeyboardReachesABookAndBackFromThePickerReportsNothing)
{
    open();
    screen->oldTestamentList()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    drainEvents();
    ASSERT_EQ(stack->top()->objectName(), "passage-picker-page");
    EXPECT_TRUE(stack->top()->findChild<QWidget *>("picker-chapter-list-exo"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    drainEvents();
    EXPECT_EQ(stack->top(), screen);
    EXPECT_EQ(stack->depth(), 1);
}

struct PromptCase {
    bool active, linked, configured, dismissed;
};

class Prompt : public BooksTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(Prompt, ShowsOnlyForAnActiveUnlinkedProfileWithTheCloudAndNotDismissed)
{
    const PromptCase &c = GetParam();
    if (c.configured)
        startCloud();
    if (c.linked) {
        UserProfile profile = *profiles.activeProfile();
        profile.linkedAccountId = QStringLiteral("account-1");
        runTask(profiles.updateProfile(profile));
    }
    if (!c.active)
        runTask(profiles.logout());
    if (c.dismissed)
        runTask(settings.dismissAccountPrompt());
    settle();
    open();
    const bool shows = c.active && !c.linked && c.configured && !c.dismissed;
    EXPECT_EQ(screen->session()->showsAccountPrompt(), shows);
    EXPECT_EQ(screen->accountPrompt() != nullptr, shows);
    auto *guide = key<AccountLinkGuide>("accountLinkGuide");
    EXPECT_EQ(guide && guide->isVisible(), shows);
}

INSTANTIATE_TEST_SUITE_P(AllCases, Prompt, ::testing::ValuesIn([] {
                             std::vector<PromptCase> cases;
                             for (int bits = 0; bits < 16; ++bits)
                                 cases.push_back({bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)});
                             return cases;
                         }()));

TEST_F(BooksTest, NotNowHidesThePromptForGood)
{
    startCloud();
    open();
    ASSERT_TRUE(screen->accountPrompt());
    click("accountLinkLater");
    EXPECT_TRUE(waitUntil([this] { return !screen->accountPrompt(); }));
    EXPECT_TRUE(settings.accountPromptDismissed());
    EXPECT_FALSE(key<AccountLinkGuide>("accountLinkGuide") && key<AccountLinkGuide>("accountLinkGuide")->isVisible());

    // Kept on this installation: settings read again, and a new page.
    AppSettings again(settingsDir.path());
    runTask(again.load());
    EXPECT_TRUE(again.accountPromptDismissed());
    open();
    EXPECT_FALSE(screen->accountPrompt());
}

// Tab goes down the page: the tabs, the prompt's buttons, the banner, then the books.
TEST_F(BooksTest, TabFollowsThePageFromTop)
{
    startCloud();
    setPosition("jhn", 3);
    open();
    stack->pop();
    drainEvents();
    key("old-testament-tab")->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"new-testament-tab", "accountLinkConnect", "accountLinkLater", "continue-reading", "book-tile-gen"}));
}

// On a small window with large text the prompt scrolls within part of the page, so that the
// books stay in reach; where there is room it shows whole.
TEST_F(BooksTest, ThePromptLeavesRoomForTheBooks)
{
    startCloud();
    open({1280, 800});
    auto *area = key<QScrollArea>("bible-books-prompt-area");
    ASSERT_TRUE(area);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);

    ThemeApplier::apply(window, AppTheme::lightTheme(), 28.0 / 18);
    window->resize(800, 600);
    drainEvents();
    EXPECT_LE(area->height(), 600 * 0.45);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(screen->oldTestamentList()->height(), 150);
}

TEST_F(BooksTest, ConnectOpensTheLinkDialog)
{
    startCloud();
    open();
    click("accountLinkConnect");
    EXPECT_TRUE(waitUntil([this] { return key<QWidget>("account-link-dialog") != nullptr; }));
}

// A translation switch notifies the settings before the new text has loaded; the page follows
// the Bible service too, so it shows the new translation once that has loaded.
TEST_F(BooksTest, FollowsATranslationSwitch)
{
    MemoryAssetSource small;
    putPrimary(small); // Genesis and John, copyright "c"
    putBundle(small, "web", R"({"title": "Test Bible", "copyright": "None", "chapters": {"GEN_1": {"1": "one"}}})");
    BibleService other(&small);
    open({800, 600}, &other);
    EXPECT_EQ(tabText(0), "Old Testament (1)");
    EXPECT_EQ(tabText(1), "New Testament (1)");
    EXPECT_EQ(key<CopyrightLine>("bible-books-copyright")->text(), "c");

    runTask(other.useTranslation("web"));
    drainEvents();
    EXPECT_EQ(tabText(0), "Old Testament (39)");
    EXPECT_EQ(tabText(1), "New Testament (27)");
    EXPECT_EQ(key<CopyrightLine>("bible-books-copyright")->text(), "None");
    EXPECT_EQ(screen->oldTestamentList()->rowCount(), 39);
}

// The index cannot be read: the failure is logged and the page keeps its spinner until the
// service brings an index.
TEST_F(BooksTest, AFailedLoadIsLoggedAndTriedAgainOnTheNextSwitch)
{
    MemoryAssetSource broken;
    putPrimary(broken);
    putBundle(broken, "web", R"({"title": "Test Bible", "copyright": "None", "chapters": {"GEN_1": {"1": "one"}}})");
    broken.setFailure("assets/bible/index.json", "disk on fire");
    BibleService other(&broken);
    LogCapture log;
    screen = new BibleBooksScreen(pageServices(&other));
    place(screen);
    EXPECT_TRUE(waitUntil([&] { return log.contains(BibleBooksSession::kLoadFailedPrefix); }));
    EXPECT_TRUE(screen->isLoading());
    EXPECT_TRUE(key<QWidget>("bible-books-loading")->isVisible());

    runTask(other.useTranslation("web"));
    EXPECT_TRUE(waitUntil([this] { return !screen->isLoading(); }));
    drainEvents();
    EXPECT_EQ(tabText(0), "Old Testament (39)");
    EXPECT_FALSE(key<QWidget>("bible-books-loading")->isVisible());
}

// Keeping the reading position tells nobody: the banner reads it again when the page shows,
// after the reader on top of it closes and when its tab comes back.
TEST_F(BooksTest, TheBannerFollowsTheChapterJustRead)
{
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "an older place" : "a new profile");
        if (earlier)
            setPosition("gen", 3);
        open();
        if (earlier) {
            ASSERT_TRUE(readerOn(stack)); // the older place reopened by itself
            stack->pop();
            drainEvents();
        }
        screen->openReader("rut", 2);
        ReaderScreen *reader = readerOn(stack);
        ASSERT_TRUE(reader);
        ASSERT_TRUE(waitUntil([&] { return reader->chapter().has_value(); }));
        reader->session()->goToChapter(3);
        ASSERT_TRUE(waitUntil([&] { return !reader->session()->isLoading() && reader->chapter().has_value(); }));
        stack->pop();
        drainEvents();
        auto *banner = key<ContinueReadingButton>("continue-reading");
        ASSERT_TRUE(banner->isVisible());
        EXPECT_EQ(banner->chapterText(), "Ruth 3");

        // Read elsewhere (another tab's reader) while the page was out of sight.
        stack->hide();
        profiles.keepReadingPosition(ReadingPosition::create("jhn", 4));
        stack->show();
        drainEvents();
        EXPECT_EQ(key<ContinueReadingButton>("continue-reading")->chapterText(), "John 4");
        settle();
    }
}

} // namespace
