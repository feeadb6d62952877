/*
 * Tests of the reader's passage panel, a two-step picker. Its book step lists and searches the
 * books, and its chapter step shows one book's ChapterGrid. Each test builds the panel through the
 * PassageTest fixture, drives it by clicks, typing or accessibility actions, and then checks three
 * things: which step shows, which row or cell carries the reading passage's mark, and what reaches
 * the fixture's choices list. A drainEvents call after a step change lets the queued layout settle
 * before widgets are looked up by object name.
 */
#include "app/widgets/elided_label.h"
#include "app/widgets/passage/book_strip.h"
#include "tests/app/widgets/passage/passage_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// The chapter step's title: the book's name.
class PanelTest : public PassageTest {
protected:
    // The helper dereferences the visible chapter step directly, so call it only while that step
    // is on screen.
    ElidedLabel *chapterTitle() const { return visible("panel-chapter-step")->findChild<ElidedLabel *>(); }
};

} // namespace

// Opened as a side panel on Genesis 3, the panel starts on the chapter step. Both ways back lead
// to the book step with Genesis marked as reading, and tapping a chapter reports it while the
// panel stays where it is.
TEST_F(PassageTest, SidePanelStartsOnTheReadingBooksGridAndGoesBackByButtonOrStrip)
{
    ReaderPassagePanel *panel = sidePanel("gen", 3);
    EXPECT_EQ(panel->objectName(), "reader-passage-panel");
    EXPECT_TRUE(panel->showingChapters());
    ASSERT_NE(visible("panel-chapter-step"), nullptr);
    auto *grid = visible<ChapterGrid>("panel-chapter-grid-gen");
    ASSERT_NE(grid, nullptr);
    // One cell per chapter, 50 for Genesis. Of these, only cell 3 is current.
    EXPECT_EQ(grid->findChildren<ChapterCell *>().size(), 50);
    for (ChapterCell *cell : grid->findChildren<ChapterCell *>())
        EXPECT_EQ(cell->isCurrent(), cell->chapter() == 3) << cell->chapter();
    // The panel was built with no close callback, so neither step has a close button; the check is
    // repeated on the book step inside the loop.
    EXPECT_EQ(window->findChild<QWidget *>("reader-passage-sheet-close"), nullptr) << "no close button on the side";

    struct Way {
        const char *name;
        const char *key;
    };
    // Both ways run the same round trip. The second way therefore starts from the chapter step
    // that the first way returned to.
    for (const Way &way : {Way{"back button", "panel-back-to-books"}, Way{"strip", "panel-book-strip"}}) {
        SCOPED_TRACE(way.name);
        QWidget *control = visible(way.key);
        ASSERT_NE(control, nullptr);
        // The click lands 6 px in from the control's left and bottom edges, whatever the control's
        // height.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() - 6));
        drainEvents();
        EXPECT_FALSE(panel->showingChapters());
        ASSERT_NE(visible("panel-book-step"), nullptr);
        auto *genesis = visible<BookRow>("panel-book-gen");
        ASSERT_NE(genesis, nullptr);
        EXPECT_TRUE(genesis->isReading());
        EXPECT_EQ(window->findChild<QWidget *>("reader-passage-sheet-close"), nullptr);
        // A book tapped there opens its grid again.
        QTest::mouseClick(genesis, Qt::LeftButton);
        drainEvents();
        EXPECT_TRUE(panel->showingChapters());
        ASSERT_NE(visible<ChapterGrid>("panel-chapter-grid-gen"), nullptr);
        EXPECT_TRUE(visible<ChapterCell>("panel-chapter-3")->isCurrent());
    }

    // No drainEvents follows this click: the choice must already be in choices when the click
    // returns.
    QTest::mouseClick(visible<ChapterCell>("panel-chapter-7"), Qt::LeftButton);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].bookId, "gen");
    EXPECT_EQ(choices[0].chapter, 7);
    EXPECT_TRUE(panel->showingChapters()) << "the side panel stays";
}

// Browsing another book's grid marks no cell and gives the title a medium weight. The reading book
// keeps its row mark and its bold title, and going back clears the browsed book.
TEST_F(PanelTest, AnotherBooksGridIsUnmarkedAndTheReadingRowKeepsItsMark)
{
    ReaderPassagePanel *panel = sidePanel("gen", 3);
    QTest::mouseClick(visible("panel-back-to-books"), Qt::LeftButton);
    QTest::mouseClick(visible<BookRow>("panel-book-exo"), Qt::LeftButton);
    drainEvents();
    auto *grid = visible<ChapterGrid>("panel-chapter-grid-exo");
    ASSERT_NE(grid, nullptr);
    // chapterBook holds the browsed book while its grid shows. After going back it is empty again.
    EXPECT_EQ(panel->chapterBook()->id, "exo");
    for (ChapterCell *cell : grid->findChildren<ChapterCell *>())
        EXPECT_FALSE(cell->isCurrent());
    EXPECT_EQ(chapterTitle()->text(), "Exodus");
    EXPECT_EQ(chapterTitle()->font().weight(), QFont::Medium) << "another book's title is not bold";

    QTest::mouseClick(visible("panel-back-to-books"), Qt::LeftButton);
    drainEvents();
    EXPECT_FALSE(panel->chapterBook().has_value()) << "the browsed book is cleared";
    EXPECT_TRUE(visible<BookRow>("panel-book-gen")->isReading());
    EXPECT_FALSE(visible<BookRow>("panel-book-exo")->isReading());

    // The reading book's row opens its grid with the chapter marked.
    QTest::mouseClick(visible<BookRow>("panel-book-gen"), Qt::LeftButton);
    EXPECT_TRUE(visible<ChapterCell>("panel-chapter-3")->isCurrent());
    EXPECT_EQ(chapterTitle()->font().weight(), QFont::Bold);

    // The reader moves in place: the marks follow.
    panel->setPassage("gen", 4);
    // The mark moves from cell 3 to cell 4 on the live grid, without a trip through the book step.
    EXPECT_TRUE(visible<ChapterCell>("panel-chapter-4")->isCurrent());
    EXPECT_FALSE(visible<ChapterCell>("panel-chapter-3")->isCurrent());
}

// Blank queries list all 66 books, and a query matching nothing swaps the list for a label. Names
// match in English, Korean and the third UI language. The last query survives a visit to a chapter
// grid and the trip back.
TEST_F(PassageTest, SearchFiltersTheListAndKeepsItsTextBetweenSteps)
{
    ReaderPassagePanel *panel = sidePanel("psa", 23);
    QTest::mouseClick(visible("panel-back-to-books"), Qt::LeftButton);
    drainEvents();

    type("   ");
    EXPECT_EQ(shownBooks().size(), 66) << "spaces alone list every book";
    type("zzz");
    EXPECT_TRUE(shownBooks().isEmpty());
    auto *nothing = visible<QLabel>("panel-no-books");
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->text(), "No matching books");
    // With nothing matched, the list widget itself is hidden, not just emptied.
    EXPECT_EQ(visible("panel-book-list"), nullptr);
    type("");
    EXPECT_EQ(shownBooks().size(), 66);

    type("Song of Solomon");
    EXPECT_EQ(shownBooks(), QStringList{"sng"});
    type(QString::fromUtf8("\uc2dc\ud3b8")); // Psalms in Korean
    EXPECT_EQ(shownBooks(), QStringList{"psa"});
    type(QString::fromUtf8("\u0434\u0443\u0443\u043b\u0430\u043b")); // Psalms in Norvan
    EXPECT_EQ(shownBooks(), QStringList{"psa"});

    QTest::mouseClick(visible<BookRow>("panel-book-psa"), Qt::LeftButton);
    QTest::mouseClick(visible("panel-back-to-books"), Qt::LeftButton);
    drainEvents();
    // Coming back restores the query in the panel and in the search field alike, so the list is
    // filtered again.
    EXPECT_EQ(panel->query(), QString::fromUtf8("\u0434\u0443\u0443\u043b\u0430\u043b"));
    EXPECT_EQ(visible<QLineEdit>("panel-book-search")->text(), panel->query());
    EXPECT_EQ(shownBooks(), QStringList{"psa"}) << "the list shows the filtered books again";
}

// On a 420-high window the book step scrolls so that the top of the Psalms row sits at 30% of the
// viewport's height, give or take 1 px. For example, a viewport 300 high would put it at 90.
TEST_F(PassageTest, BookListRevealsTheReadingBookAtThirtyPercent)
{
    window->resize(300, 420);
    ReaderPassagePanel *panel = sidePanel("psa", 23);
    panel->showBooks();
    drainEvents(10);
    auto *list = visible<BookList>("panel-book-list");
    ASSERT_NE(list, nullptr);
    // A scroll value above zero shows that the list really had to move, so the 30% check is not
    // passed by an unscrolled list.
    ASSERT_GT(list->verticalScrollBar()->value(), 0);
    BookRow *psalms = list->row("psa");
    const int top = psalms->mapTo(list->viewport(), QPoint(0, 0)).y();
    EXPECT_NEAR(top, 0.3 * list->viewport()->height(), 1.0);
}

// A book id outside the index opens on the book step with every book listed and none marked. A
// panel on a BibleService that lists no books shows no rows, only the no-books label.
TEST_F(PassageTest, BookOutsideTheIndexOpensOnTheListUnmarkedAndAnEmptyIndexShowsTheText)
{
    ReaderPassagePanel *panel = sidePanel("xyz", 1);
    EXPECT_FALSE(panel->showingChapters());
    ASSERT_NE(visible("panel-book-step"), nullptr);
    EXPECT_EQ(shownBooks().size(), 66);
    for (BookRow *row : window->findChildren<BookRow *>())
        EXPECT_FALSE(row->isReading());
    // The first panel goes, so the lookups below find only the bare panel's widgets.
    delete panel;

    BibleService empty(&assets);
    // The three empty arguments leave all of the panel's callbacks unset.
    auto *bare = new ReaderPassagePanel("gen", 1, {}, {}, {}, &empty);
    window->layout()->addWidget(bare);
    bare->show();
    drainEvents();
    EXPECT_FALSE(bare->showingChapters());
    EXPECT_TRUE(shownBooks().isEmpty());
    ASSERT_NE(visible<QLabel>("panel-no-books"), nullptr);
}

// In each of the three UI languages, a chapter cell is a single accessible Button, named from the
// current AppCopy, with no separate child for its number. The current chapter reads as selected,
// and the strip's label follows the language. Pressing cell 9 through its accessible press action
// reports chapter 9, just as a click would.
TEST_F(PassageTest, ChapterCellsAreButtonsNamedInTheUiLanguageAndMarkedSelected)
{
    struct Case {
        UiLanguage language;
        const char *name;
        const char *strip;
    };
    const Case cases[] = {{UiLanguage::en, "Chapter 3", "Books"},
                          {UiLanguage::ko, "3\uc7a5", "\ucc45"},
                          {UiLanguage::nw, "3-\u0440 \u0431\u04af\u043b\u044d\u0433", "\u041d\u043e\u043c"}};
    sidePanel("gen", 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Switching AppCopy relabels the live panel; it is not rebuilt between cases.
        AppCopyScope::provide(window, AppCopy(c.language));
        QAccessibleInterface *cell = QAccessible::queryAccessibleInterface(visible("panel-chapter-3"));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Button);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(cell->childCount(), 0) << "the number is not read out apart";
        EXPECT_TRUE(cell->state().selected);
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(visible("panel-chapter-4"))->state().selected);
        EXPECT_EQ(visible<BookStrip>("panel-book-strip")->text(), QString::fromUtf8(c.strip));
    }
    QAccessible::queryAccessibleInterface(visible("panel-chapter-9"))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].chapter, 9);
}

// The step callback stays silent at construction and first fires with true once the panel is shown
// and events drain. After that it fires once per real change, which gives true, false, true: the
// first frame on chapters, showBooks, then tapping Revelation.
TEST_F(PassageTest, StepChangesAreReportedAfterTheFirstFrameAndOnEveryChange)
{
    QList<bool> steps;
    // The panel is built by hand rather than through sidePanel, so that both a close callback and
    // a step callback can be passed.
    auto *panel = new ReaderPassagePanel(
        "gen", 3, {}, [] {}, [&steps](bool chapters) { steps.append(chapters); }, &bible);
    window->setLayout(new QVBoxLayout);
    window->layout()->addWidget(panel);
    EXPECT_TRUE(steps.isEmpty());
    panel->show();
    drainEvents();
    EXPECT_EQ(steps, QList<bool>{true});
    ASSERT_NE(visible("reader-passage-sheet-close"), nullptr) << "given onClose, the chapter step has the button";
    panel->showBooks();
    // The second showBooks is no change of step, so it adds no entry.
    panel->showBooks(); // already on the list: nothing
    ASSERT_NE(visible("reader-passage-sheet-close"), nullptr) << "and so has the book step";
    QTest::mouseClick(visible<BookRow>("panel-book-rev"), Qt::LeftButton);
    EXPECT_EQ(steps, (QList<bool>{true, false, true}));
}
