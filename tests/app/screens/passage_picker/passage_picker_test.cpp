/*
 * Drives the passage picker through PickerTest: each case opens it over the home page for a
 * starting book at a chosen window size, acts by mouse or key, and checks the page shown, the
 * lists and the reports the fixture records. The window width selects the layout: under 600 a
 * one-column chapters page, from 600 the two-column page with a book list beside the chapter list.
 * A chosen chapter is reported once, after the picker has left the stack; going back reports
 * nothing, and in both cases the picker's task finishes. Tests that open more than once pop the
 * picker and drain events between openings.
 */
#include "app/screens/passage_picker/chapter_list_page.h"
#include "app/widgets/kit/page_app_bar.h"
#include "tests/app/screens/passage_picker/picker_fixture.h"
#include "tests/support/keyboard_checks.h"
#include "tests/support/memory_asset_source.h"

#include <QPushButton>
#include <QScrollBar>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// One width case: the page's object name and the app-bar title expected at that width.
struct WidthCase {
    const char *name;
    int width;
    const char *page;
    const char *title;
};

class PickerWidth : public PickerTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(PickerWidth, OpensTheLayoutOfTheWindowWidth)
{
    const WidthCase &c = GetParam();
    open(book("jhn"), QSize(c.width, 700));
    QWidget *top = stack->top();
    ASSERT_NE(top, home);
    EXPECT_EQ(top->objectName(), c.page);
    // The narrow page is titled with the book's name, the wide one with a general prompt.
    EXPECT_EQ(top->findChild<PageAppBar *>()->title(), c.title);
    EXPECT_NE(top->findChild<QWidget *>("picker-chapter-list-jhn"), nullptr);
    // The book list exists only from 600 pixels up, so 599 lacks it.
    EXPECT_EQ(top->findChild<QWidget *>("picker-book-list") != nullptr, c.width >= 600);
}

// The last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Widths, PickerWidth,
                         ::testing::Values(WidthCase{"narrow", 599, "picker-chapters-page", "John"},
                                           WidthCase{"wide", 600, "passage-picker-page", "Choose a chapter"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PickerOffset, ShowsTheStartingBookAsTheThirdRow)
{
    // The expected offsets fit max(0, index − 2) × 48: index 3 gives 48, 9 gives 7 × 48 = 336, 65
    // gives 63 × 48 = 3024. So the starting book sits as the third row, and the first three books
    // need no scroll.
    const std::vector<std::pair<int, int>> cases{{0, 0}, {1, 0}, {2, 0}, {3, 48}, {9, 336}, {65, 3024}};
    for (const auto &[index, offset] : cases)
        EXPECT_EQ(pickerBookOffset(index), offset) << index;
}

TEST_F(PickerTest, BookListStartsAtTheBookAndMarksIt)
{
    struct Case {
        QString bookId;
        int offset;
        bool marked;
    };
    // A book id that is not in the index, built from Genesis' metadata with its own name and three
    // chapters.
    BookMeta absent = book("gen");
    absent.id = "xyz";
    absent.shortName = "Elsewhere";
    absent.chapterCount = 3;
    for (const auto &[id, offset, marked] :
         std::vector<Case>{{"gen", 0, true}, {"lev", 0, true}, {"2sa", 336, true}, {"xyz", 0, false}}) {
        open(id == "xyz" ? absent : book(id), QSize(1000, 700));
        auto *list = key<PickerBookList>("picker-book-list");
        ASSERT_NE(list, nullptr) << id.toStdString();
        EXPECT_EQ(list->verticalScrollBar()->value(), offset) << id.toStdString();
        EXPECT_EQ(list->markedRow() != nullptr, marked) << id.toStdString();
        // Counts marked rows one by one, so a second marked row fails the check as well as a
        // missing one.
        int markedRows = 0;
        for (int i = 0; i < list->rowCount(); ++i)
            markedRows += list->rowAt(i)->isMarked() ? 1 : 0;
        EXPECT_EQ(markedRows, marked ? 1 : 0) << id.toStdString();
        if (marked) {
            EXPECT_TRUE(key<PickerRow>("picker-book-" + id)->isMarked());
        }
        // The given book's chapters show either way.
        auto *chapters = key<PickerChapterList>("picker-chapter-list-" + id);
        ASSERT_NE(chapters, nullptr);
        // The chapter list follows the given metadata, so the absent book still shows its three
        // chapters.
        EXPECT_EQ(chapters->rowCount(), id == "xyz" ? 3 : book(id).chapterCount);
        ASSERT_TRUE(stack->pop());
        // Draining after the pop lets the closed picker finish before the next case opens another.
        drainEvents();
    }
}

TEST_F(PickerTest, ListsTheCurrentTranslationsBooksOrTheBookAlone)
{
    open(book("gen"), QSize(1000, 700));
    auto *list = key<PickerBookList>("picker-book-list");
    // With the index loaded, the list holds all 66 books in index order, starting at gen, with mat
    // at position 39 and ending at rev.
    ASSERT_EQ(list->rowCount(), 66);
    EXPECT_EQ(list->books().first().id, "gen");
    EXPECT_EQ(list->books().at(39).id, "mat");
    EXPECT_EQ(list->books().last().id, "rev");
    EXPECT_EQ(list->rowAt(0)->text(), "Genesis");
    stack->pop();
    drainEvents();

    // No index loaded: the given book alone.
    MemoryAssetSource empty;
    // A service over an empty asset source with no index loaded, so only the start book can be
    // listed.
    BibleService none(&empty);
    const BookMeta john = book("jhn");
    window->resize(1000, 700);
    // Opened directly rather than through open(), with an empty callback, because open() always
    // passes the fixture's loaded bible.
    track(showPassagePicker(home, john, {}, &none));
    drainEvents();
    list = key<PickerBookList>("picker-book-list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->rowAt(0)->objectName(), "picker-book-jhn");
    EXPECT_TRUE(list->rowAt(0)->isMarked());
}

TEST_F(PickerTest, ChoosingClosesThePickerBeforeReporting)
{
    // The caller pushes its reader from the report, as the books page does.
    onChoice = [this] {
        auto *reader = new QWidget;
        reader->setObjectName("reader-page");
        stack->pushPage(reader);
    };
    // onChoice runs inside the report, after topWhenChosen is taken, so the reader lands on top of
    // home and not on top of the picker.
    open(book("psa"), QSize(1000, 700));
    auto *chapters = key<PickerChapterList>("picker-chapter-list-psa");
    ASSERT_EQ(chapters->rowCount(), 150);
    // rowAt counts from zero while row takes a chapter number, so both calls name chapter 150.
    EXPECT_EQ(chapters->rowAt(149)->objectName(), "chapter-button-150");
    EXPECT_EQ(chapters->row(150)->text(), "Chapter 150");
    click(key<QWidget>("chapter-button-3"));

    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].bookId, "psa");
    EXPECT_EQ(choices[0].chapter, 3);
    // Home was on top when the report ran: the picker had already been popped.
    EXPECT_EQ(topWhenChosen, home);
    EXPECT_TRUE(waitUntil([this] { return finished; }));
    // Home plus the reader pushed from the report; the picker is gone.
    ASSERT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->top()->objectName(), "reader-page");
    // Takes the reader off again, leaving home on top.
    stack->maybePop();
    drainEvents();
    EXPECT_EQ(stack->top(), home);
}

TEST_F(PickerTest, ASwitchedBookIsTheOneReported)
{
    open(book("gen"), QSize(1000, 700));
    auto *books = key<PickerBookList>("picker-book-list");
    // Scrolls the book list down by 480 so its place can be checked after the switch.
    books->setScrollOffset(480);
    drainEvents();
    QWidget *genChapters = key<QWidget>("picker-chapter-list-gen");
    // Scrolls Genesis' chapters; the new book's list must still start at the top.
    genChapters->findChild<QScrollBar *>()->setValue(200);
    click(key<QWidget>("picker-book-1ki"));
    // Two switches in a row: only the last book stays marked.
    click(key<QWidget>("picker-book-job"));

    EXPECT_EQ(books->verticalScrollBar()->value(), 480); // the book list keeps its place
    EXPECT_TRUE(key<PickerRow>("picker-book-job")->isMarked());
    EXPECT_FALSE(key<PickerRow>("picker-book-1ki")->isMarked());
    // The old chapter list goes by deferred deletion, so it can still be found until deletions are
    // flushed.
    flushDeletes();
    EXPECT_EQ(key<QWidget>("picker-chapter-list-gen"), nullptr);
    auto *chapters = key<PickerChapterList>("picker-chapter-list-job");
    ASSERT_NE(chapters, nullptr);
    // Job has 42 chapters, and its new list starts unscrolled at 0.
    EXPECT_EQ(chapters->rowCount(), 42);
    EXPECT_EQ(chapters->verticalScrollBar()->value(), 0);

    click(key<QWidget>("chapter-button-4"));
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].bookId, "job");
    EXPECT_EQ(choices[0].chapter, 4);
}

TEST_F(PickerTest, BackReportsNothingAndCompletes)
{
    // 599 gives the one-column page and 1000 the two-column page; Escape closes both.
    for (QSize size : {QSize(599, 700), QSize(1000, 700)}) {
        open(book("rut"), size);
        ASSERT_NE(stack->top(), home);
        press(Qt::Key_Escape);
        EXPECT_EQ(stack->top(), home);
        // finished shows that the picker's task completed even though nothing was chosen.
        EXPECT_TRUE(waitUntil([this] { return finished; }));
        EXPECT_TRUE(choices.empty());
    }
    // The app bar's back button does the same.
    open(book("rut"), QSize(599, 700));
    click(key<QWidget>("app-bar-back"));
    EXPECT_EQ(stack->top(), home);
    EXPECT_TRUE(waitUntil([this] { return finished; }));
    EXPECT_TRUE(choices.empty());
}

TEST_F(PickerTest, KeysMoveWithinAListAndEnterPicks)
{
    // Ruth has four chapters, so the moves below stay inside the list.
    open(book("rut"), QSize(1000, 700));
    // The chapters have the focus: Down twice, then Enter picks chapter 3.
    EXPECT_EQ(QApplication::focusWidget(), key<QWidget>("chapter-button-1"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    // Down, Down, Up, Down from chapter 1 lands on chapter 3.
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), key<QWidget>("chapter-button-3"));
    // Left crosses to the books at the current book; Down and Enter switch book.
    press(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), key<QWidget>("picker-book-rut"));
    // Down moves from rut to the next row, 1sa, and Return switches to that book without reporting
    // a choice.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    flushDeletes(); // the list of the book before
    EXPECT_TRUE(key<PickerRow>("picker-book-1sa")->isMarked());
    EXPECT_TRUE(choices.empty());
    press(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), key<QWidget>("chapter-button-1"));
    // End jumps to the last of 1sa's 31 chapters.
    press(Qt::Key_End);
    EXPECT_EQ(QApplication::focusWidget(), key<QWidget>("chapter-button-31"));
    press(Qt::Key_Enter);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].bookId, "1sa");
    EXPECT_EQ(choices[0].chapter, 31);
    // A choice made by Enter closes the picker just as a click does.
    EXPECT_EQ(stack->top(), home);
}

// Tab from a control around the picker (the home screen's rail) enters the page at its app
// bar and goes on through the books to the chapters, whichever page shows.
TEST_F(PickerTest, TabWalksTheAppBarTheBooksAndTheChaptersInOrder)
{
    // One layout: its window size and the expected focus order, starting at the around button.
    struct Case {
        const char *name;
        QSize size;
        QStringList order;
    };
    // Each order begins and ends at around, so the walk is a full ring; the one-column page has no
    // book row in it.
    const Case cases[] = {
        {"two columns", {1000, 700}, {"around", "app-bar-back", "picker-book-rut", "chapter-button-1", "around"}},
        {"one column", {500, 700}, {"around", "app-bar-back", "chapter-button-1", "around"}},
    };
    auto *around = new QPushButton("around", window);
    around->setObjectName("around");
    // Added to the window's layout beside the stack, so it joins the tab chain outside the picker.
    window->layout()->addWidget(around);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(book("rut"), c.size);
        // The picker opens with focus on the first chapter, where both walks start.
        ASSERT_EQ(QApplication::focusWidget(), key<QWidget>("chapter-button-1"));
        EXPECT_EQ(keysOf(walkTab(int(c.order.size()))).join(" > ").toStdString(), c.order.join(" > ").toStdString());
        // Shift+Tab from where the forward walk ended runs the same ring the other way.
        QStringList back(c.order.rbegin() + 1, c.order.rend());
        // For two columns, back becomes chapter-button-1 > picker-book-rut > app-bar-back > around
        // > chapter-button-1: the forward order reversed without its last entry, then closed with
        // its own first.
        back.append(back.first());
        EXPECT_EQ(keysOf(walkTab(int(back.size()), false)).join(" > ").toStdString(), back.join(" > ").toStdString());
        // Clears every page above home, whichever page the walk left open.
        stack->popUntil(home);
        drainEvents();
    }
}

TEST_F(PickerTest, NarrowPageReportsTheBookItWasOpenedFor)
{
    // Obadiah at 500 wide gives the narrow chapters page with a single chapter.
    open(book("oba"), QSize(500, 700));
    auto *page = qobject_cast<ChapterListPage *>(stack->top());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->chapterList()->rowCount(), 1);
    // Return picks the focused chapter, the only one, and reports it for oba.
    press(Qt::Key_Return);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].bookId, "oba");
    EXPECT_EQ(choices[0].chapter, 1);
    EXPECT_TRUE(waitUntil([this] { return finished; }));
}

TEST_F(PickerTest, OpenedFromAPushedPageClosesBackToIt)
{
    auto *caller = new QWidget;
    caller->setObjectName("caller-page");
    auto *inner = new QWidget(caller);
    stack->pushPage(caller);
    // The context inner lies inside caller, so the picker is pushed above caller: home, caller,
    // picker.
    open(book("gen"), QSize(1000, 700), inner);
    ASSERT_EQ(stack->depth(), 3);
    click(key<QWidget>("chapter-button-2"));
    // The picker popped back to caller, not to home, before reporting.
    EXPECT_EQ(topWhenChosen, caller);
    EXPECT_EQ(stack->depth(), 2);

    // Opened from the stack itself (no page of its own): one pop.
    open(book("gen"), QSize(1000, 700), stack);
    // Passing the stack itself also puts the picker third, and choosing again leaves caller on
    // top.
    ASSERT_EQ(stack->depth(), 3);
    click(key<QWidget>("chapter-button-2"));
    EXPECT_EQ(topWhenChosen, caller);
}

TEST_F(PickerTest, FollowsTheLanguage)
{
    open(book("gen"), QSize(1000, 700));
    // Switches the language while the picker is open; the drain lets the page redo its texts.
    AppCopyScope::provide(window, AppCopy(UiLanguage::ko));
    drainEvents();
    EXPECT_EQ(stack->top()->findChild<PageAppBar *>()->title(), AppCopy(UiLanguage::ko).chooseChapter());
    // Chapter 7's row uses the Korean chapter label, so the rows follow the switch as well as the
    // title.
    EXPECT_EQ(key<PickerChapterList>("picker-chapter-list-gen")->row(7)->text(), AppCopy(UiLanguage::ko).chapterItem(7));
}

} // namespace
