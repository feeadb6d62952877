// The reader's moves between chapters and books, the passage picker, the menu and footnotes.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/passage/reader_passage_panel.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

using namespace ostrel;
using namespace ostrel::test;

// Fixture helpers that work the reader's overflow menu through real mouse clicks and read back the
// snack bar and the keyboard focus, so each test checks what a user would see.
class ReaderNavigationTest : public ReaderTest {
protected:
    // Clicks the menu button, then finds the popup among the reader's children by its object name.
    // It uses EXPECT rather than ASSERT because a gtest ASSERT cannot be used in a function that
    // returns a value.
    QMenu *openMenu()
    {
        click(key("reader-menu"));
        auto *menu = reader()->findChild<QMenu *>("reader-menu-list");
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    // Matches on the action's object name, not its label, and returns nullptr when nothing
    // matches, so callers must check before using the result.
    QAction *menuEntry(QMenu *menu, const QString &key)
    {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == key)
                return action;
        }
        return nullptr;
    }

    // Clicks the centre of the action's own rectangle, so the menu's normal mouse handling
    // triggers it. A failed ASSERT here returns only from this helper, not from the calling test.
    void chooseFromMenu(const QString &key)
    {
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr);
        QAction *action = menuEntry(menu, key);
        ASSERT_NE(action, nullptr) << key.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        drainEvents(20);
    }

    // Returns an empty string when there is no snack bar or it is hidden, so a test can tell that
    // no message showed.
    QString snackText() const
    {
        SnackBar *bar = OverlayHost::of(window)->currentSnackBar();
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    // Returns an empty string when no widget has focus.
    static QString focusKey()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
};

// Each entry runs twice: at 1000 wide the choice must bring back the side panel after the toggle
// has hidden it, and at 899 it opens the sheet instead. The stack is deleted each time so that
// open() builds a fresh window.
TEST_F(ReaderNavigationTest, PickerIsTheSidePanelWhenWideAndTheSheetWhenNarrow)
{
    for (const QString entry : {"reader-menu-chapter", "reader-menu-book"}) {
        SCOPED_TRACE(entry.toStdString());
        open("gen", 3, {1000, 700});
        click(key("reader-panel-toggle"));
        ASSERT_EQ(key("reader-passage-panel"), nullptr);
        chooseFromMenu(entry);
        EXPECT_NE(key("reader-passage-panel"), nullptr);
        EXPECT_FALSE(bookListHidden());
        delete stack;

        open("gen", 3, {899, 700});
        chooseFromMenu(entry);
        auto *sheet = shown("reader-passage-sheet");
        ASSERT_NE(sheet, nullptr);
        EXPECT_NE(shown("panel-chapter-grid-gen"), nullptr);
        // The sheet opens on Genesis's chapter grid, so the first Escape goes back to the books
        // and the second closes the sheet.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // back to the books
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // closes
        drainEvents(20);
        // The closed sheet is removed only once deferred deletes run, so shown() is checked after
        // the flush.
        flushDeletes();
        EXPECT_EQ(shown("reader-passage-sheet"), nullptr);
        delete stack;
    }
}

// With the book list already beside the text, "Choose a book" did nothing visible: the panel
// turns to the books, with typing going to the search, and "Choose a chapter" back to the
// chapters of the book being read, with the keyboard on the chapter read.
TEST_F(ReaderNavigationTest, ChoosingABookOrChapterVisiblyOpensItBesideTheText)
{
    // At 1280 wide the panel already sits beside the text, showing chapters.
    ReaderScreen *reader = open("gen", 3, {1280, 800});
    auto *panel = key<ReaderPassagePanel>("reader-passage-panel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->showingChapters());
    chooseFromMenu("reader-menu-book");
    EXPECT_FALSE(panel->showingChapters());
    EXPECT_EQ(focusKey(), "panel-book-search");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Typing goes to the focused widget; the panel's query reading "exo" shows the keys reached
    // the search field.
    QTest::keyClicks(QApplication::focusWidget(), "exo");
    drainEvents();
    EXPECT_EQ(panel->query(), "exo");

    chooseFromMenu("reader-menu-chapter");
    ASSERT_TRUE(panel->showingChapters());
    EXPECT_EQ(panel->chapterBook()->id, "gen");
    EXPECT_EQ(focusKey(), "panel-chapter-3");
    // Opening the chapter list only moves the focus; the session stays on chapter 3 until a
    // chapter is clicked.
    EXPECT_EQ(reader->session()->chapterNumber(), 3) << "nothing was chosen yet";

    // Asked again while it shows the books already, the book list takes the keyboard again.
    chooseFromMenu("reader-menu-book");
    // Focus is taken away first, so the second book choice must hand the keyboard back to the
    // search even though the panel already shows the books.
    key("reader-keys")->setFocus();
    chooseFromMenu("reader-menu-book");
    EXPECT_EQ(focusKey(), "panel-book-search");
}

TEST_F(ReaderNavigationTest, ThePassageSheetClosesBeforeTheReaderMoves)
{
    // At 700 wide the passage button opens the sheet, which starts on the chapters and needs a
    // step back to reach the books.
    ReaderScreen *reader = open("gen", 3, {700, 700});
    click(key("reader-passage"));
    click(shown("panel-back-to-books"));
    click(shown("panel-book-exo"));
    click(shown("panel-chapter-4"));
    EXPECT_EQ(shown("reader-passage-sheet"), nullptr);
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->bookId(), "exo");
    EXPECT_EQ(reader->session()->chapterNumber(), 4);
    EXPECT_EQ(key<QAbstractButton>("reader-passage")->text(), "Exodus 4");
    EXPECT_EQ(QApplication::focusWidget(), key("reader-keys"));
}

// Checks two cases: moving to another chapter keeps the focus verse, while choosing another book
// clears it along with the selection.
TEST_F(ReaderNavigationTest, PassagesInPlaceClearTheFocusVerseAndTheSelection)
{
    ReaderInputs in = inputs("gen", 1);
    in.focusVerse = "5";
    ReaderScreen *reader = open(in, {1280, 800});
    // The next chapter scrolls to the same verse number.
    press(Qt::Key_Right);
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->focusVerse(), "5");
    BibleChapterText *base = reader->columns()->baseText();
    // The last number in this name follows focusSeq, as the psalm test shows with focus-119-1
    // after one repeat.
    EXPECT_EQ(base->objectName(), "focus-2-0");
    EXPECT_EQ(base->focusVerse(), "5");

    // The current book and chapter in the panel: nothing happens.
    auto *panel = key<ReaderPassagePanel>("reader-passage-panel");
    // A zero count of loadFinished shows that choosing the chapter already shown loads nothing.
    QSignalSpy loads(reader, &ReaderScreen::loadFinished);
    click(panel->findChild<QWidget *>("panel-chapter-2"));
    drainEvents(20);
    EXPECT_EQ(loads.count(), 0);

    // Another book, with the note pane closed: in place, without the focus verse.
    tapVerse("3");
    panel->showBooks();
    drainEvents();
    click(panel->findChild<QWidget *>("panel-book-jhn"));
    click(panel->findChild<QWidget *>("panel-chapter-3"));
    waitLoaded(reader);
    // The same ReaderScreen object shows the move happened in place rather than through a new
    // page.
    EXPECT_EQ(reader, this->reader());
    EXPECT_EQ(reader->session()->bookId(), "jhn");
    EXPECT_EQ(reader->session()->chapterNumber(), 3);
    EXPECT_EQ(reader->session()->focusVerse(), std::nullopt);
    EXPECT_TRUE(reader->selection()->numbers().isEmpty());
    EXPECT_EQ(profiles.activeData()->lastPosition->bookId, "jhn");
}

TEST_F(ReaderNavigationTest, ALinkedVerseInThisChapterScrollsToItAgain)
{
    ReaderInputs in = inputs("psa", 119);
    in.focusVerse = "100";
    ReaderScreen *reader = open(in);
    QScrollBar *bar = reader->columns()->verticalScrollBar();
    drainEvents(20);
    // The scroll position reached by opening at verse 100, recorded so the repeat can be compared
    // against it.
    const int atFocus = bar->value();
    EXPECT_GT(atFocus, 0);
    // Scrolling to the top first makes the repeated reference's scroll visible; asking again for
    // the same verse raises focusSeq from 0 to 1 and lands within 2 pixels of before.
    bar->setValue(0);
    reader->session()->goToReference({"psa", 119, "100"});
    drainEvents(20);
    EXPECT_EQ(reader->session()->focusSeq(), 1);
    EXPECT_EQ(reader->columns()->baseText()->objectName(), "focus-119-1");
    EXPECT_NEAR(bar->value(), atFocus, 2);

    // Another chapter of the book: there, at that verse.
    reader->session()->goToReference({"psa", 118, "20"});
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->chapterNumber(), 118);
    EXPECT_EQ(reader->columns()->baseText()->objectName(), "focus-118-2");
    EXPECT_TRUE(reader->columns()->baseText()->focused());
}

TEST_F(ReaderNavigationTest, CopyChapterAndTheReadMark)
{
    ReaderScreen *reader = open("gen", 1);
    tapVerse("2");
    chooseFromMenu("reader-menu-copy-chapter");
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    // 32 lines: Genesis 1's 31 verses, then the reference line, so lines[30] is verse 31.
    ASSERT_EQ(lines.size(), 32);
    EXPECT_TRUE(lines.first().startsWith("1 In the beginning, God"));
    EXPECT_TRUE(lines[30].startsWith("31 God saw everything"));
    EXPECT_EQ(lines.last(), QString::fromUtf8("\u2014 Genesis 1:1-31"));
    EXPECT_EQ(snackText(), "Chapter copied");
    EXPECT_EQ(reader->selection()->numbers(), QStringList({"2"})); // the selection stays

    QMenu *menu = openMenu();
    EXPECT_EQ(menuEntry(menu, "reader-mark-read")->text(), "Mark chapter as read");
    // Closed first, because chooseFromMenu opens the menu afresh.
    menu->close();
    chooseFromMenu("reader-mark-read");
    drainEvents(20);
    EXPECT_TRUE(profiles.isChapterRead("gen", 1));
    EXPECT_EQ(snackText(), "Genesis 1 marked as read"); // it said nothing
    menu = openMenu();
    EXPECT_EQ(menuEntry(menu, "reader-mark-read")->text(), "Unmark chapter");
    // The menu is already open here, so its entry is clicked directly rather than through
    // chooseFromMenu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menuEntry(menu, "reader-mark-read")).center());
    drainEvents(20);
    EXPECT_FALSE(profiles.isChapterRead("gen", 1));
    EXPECT_EQ(snackText(), "Genesis 1 no longer marked as read");
}

TEST_F(ReaderNavigationTest, HomeGoesBackToTheFirstPage)
{
    // With the third argument set, the reader opens over the home page, giving a stack of two
    // pages.
    open(inputs("gen", 1), {800, 600}, true);
    ASSERT_EQ(stack->depth(), 2);
    click(key("reader-home"));
    EXPECT_EQ(stack->depth(), 1);
    EXPECT_EQ(stack->top()->objectName(), "home-page");
}

TEST_F(ReaderNavigationTest, AFootnoteOpensItsSheet)
{
    ReaderScreen *reader = open("gen", 1);
    // Genesis 1:1 carries a footnote after "God".
    VerseColumn *column = reader->columns()->baseText()->column();
    const ChapterBlock *block = column->block(column->blockOfVerse(0));
    // Keeps the index of the last footnote piece in the block of verse 1, or -1 if it has none.
    int marker = -1;
    for (int i = 0; i < block->pieces().size(); ++i) {
        if (block->pieces()[i].footnote)
            marker = i;
    }
    ASSERT_GE(marker, 0);
    // Piece rectangles are relative to their block, so the block's top is added to reach column
    // coordinates.
    const QRectF rect = block->pieces()[marker].rects.first().translated(0, column->blockTop(column->blockOfVerse(0)));
    QTest::mouseClick(column, Qt::LeftButton, {}, rect.center().toPoint());
    drainEvents(20);
    auto *text = shown<QLabel>("footnote-text");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->text().contains("Elohim"));
    // A click on a footnote marker opens the sheet without selecting the verse.
    EXPECT_TRUE(reader->selection()->numbers().isEmpty());
    click(shown("footnote-sheet-close"));
    drainEvents(20);
    // The closed sheet goes away only after deferred deletes run.
    flushDeletes();
    EXPECT_EQ(shown("footnote-text"), nullptr);
}
