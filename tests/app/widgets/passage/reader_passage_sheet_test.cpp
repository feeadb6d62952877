/*
 * Tests of the passage sheet, the modal form of the passage panel that ReaderPassageSheet::open
 * places in a ModalOverlay on the window. The fixture opens it, appends each chosen chapter to
 * choices together with whether the overlay had already closed at that moment, and captures the
 * overlay's answer. That answer is an empty optional when the sheet closes without a choice, and
 * the chosen passage otherwise. Escape steps back before it closes, and the body's height follows
 * the window and the on-screen keyboard.
 */
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/overlay_host.h"
#include "tests/app/widgets/passage/passage_fixture.h"

using namespace ostrel;
using namespace ostrel::test;

namespace {

class PassageSheetTest : public PassageTest {
protected:
    // openSheet opens the sheet on the given passage and drains events so that it is laid out
    // before the test looks for it.
    ModalOverlay *openSheet(const QString &bookId, int chapter)
    {
        overlay = ReaderPassageSheet::open(
            window, bookId, chapter,
            [this](const BookMeta &book, int n) {
                // This runs inside the choice callback, so it records whether the overlay was
                // already closed before the reader was told to move. The pointer may already be
                // null by then.
                closedFirst = overlay && overlay->isClosed();
                choices.append({book.id, n});
            },
            &bible);
        // The answer is captured once per opening; a test that reopens the sheet resets it first.
        capture(awaitAnswer<PassageChoice>(overlay->answer()), &answer);
        drainEvents(10);
        return overlay;
    }
    ReaderPassageSheet *sheet() const { return window->findChild<ReaderPassageSheet *>(); }
    void pressBack() { QTest::keyClick(overlay, Qt::Key_Escape); }

    // A QPointer, so that it reads null once the overlay object is gone, which the final back
    // check allows for.
    QPointer<ModalOverlay> overlay;
    Pending<PassageChoice> answer;
    bool closedFirst = false;
};

} // namespace

// Escape on the chapter step returns to the book step without closing the sheet. A second Escape
// closes it with an empty answer and no choice.
TEST_F(PassageSheetTest, BackFromTheGridShowsTheBooksAndTheNextBackCloses)
{
    window->resize(400, 900);
    openSheet("gen", 3);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(sheet()->showingChapters());
    ASSERT_NE(visible<ChapterGrid>("panel-chapter-grid-gen"), nullptr);
    EXPECT_TRUE(visible<ChapterCell>("panel-chapter-3")->isCurrent());
    // With no keyboard, 900 − 48 = 852 leaves room for the whole 828-high rule.
    EXPECT_EQ(visible("reader-passage-sheet")->height(), 828);

    pressBack();
    drainEvents();
    EXPECT_FALSE(overlay->isClosed());
    EXPECT_FALSE(sheet()->showingChapters());
    ASSERT_NE(visible("panel-book-step"), nullptr);
    EXPECT_TRUE(visible<BookRow>("panel-book-gen")->isReading());

    pressBack();
    drainEvents();
    EXPECT_TRUE(overlay.isNull() || overlay->isClosed());
    ASSERT_TRUE(answer.done());
    EXPECT_FALSE(answer.result->has_value());
    EXPECT_TRUE(choices.isEmpty());
}

// After browsing to Ruth and picking chapter 2, the callback gets rut and 2 while the overlay is
// already closed, and the answer carries the same book.
TEST_F(PassageSheetTest, ChoosingAChapterClosesTheSheetBeforeTheReaderMoves)
{
    openSheet("gen", 3);
    QTest::mouseClick(visible("panel-back-to-books"), Qt::LeftButton);
    QTest::mouseClick(visible<BookRow>("panel-book-rut"), Qt::LeftButton);
    ASSERT_TRUE(sheet()->showingChapters());
    QTest::mouseClick(visible<ChapterCell>("panel-chapter-2"), Qt::LeftButton);
    ASSERT_EQ(choices.size(), 1);
    EXPECT_EQ(choices[0].bookId, "rut");
    EXPECT_EQ(choices[0].chapter, 2);
    EXPECT_TRUE(closedFirst);
    drainEvents();
    ASSERT_TRUE(answer.done());
    ASSERT_TRUE(answer.result->has_value());
    EXPECT_EQ((*answer.result)->book.id, "rut");
}

// On each step the close button ends the sheet with an empty answer.
TEST_F(PassageSheetTest, CloseButtonClosesWithoutAChoiceOnEitherStep)
{
    for (const bool books : {false, true}) {
        SCOPED_TRACE(books);
        answer = {};
        openSheet("gen", 3);
        if (books)
            sheet()->panel()->showBooks();
        QWidget *close = visible("reader-passage-sheet-close");
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        drainEvents();
        ASSERT_TRUE(answer.done());
        EXPECT_FALSE(answer.result->has_value());
        // The closed overlay is removed before the next round, so sheet() finds only the new
        // sheet.
        flushDeletes();
    }
    EXPECT_TRUE(choices.isEmpty());
}

// The body's height is the smaller of the rule and the window height minus the keyboard minus 48.
// For 900 that is min(828, 852) = 828, for 450 it is min(405, 402) = 402, and for 700 with a 300
// keyboard it is min(376, 352) = 352.
TEST_F(PassageSheetTest, BodyHeightFollowsTheWindowAndTheKeyboard)
{
    struct Case {
        int windowHeight;
        double keyboard;
        double rule;
    };
    const Case cases[] = {{900, 0, 828}, {450, 0, 405}, {700, 300, 376}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.windowHeight);
        KeyboardScope::provide(window, {c.keyboard > 0, c.keyboard});
        window->resize(400, c.windowHeight);
        openSheet("gen", 3);
        EXPECT_EQ(sheet()->bodyHeight(), c.rule);
        QWidget *body = visible("reader-passage-sheet");
        // The rule's height, unless the window cannot hold it with the sheet's drag handle.
        EXPECT_EQ(body->maximumHeight(), int(c.rule));
        EXPECT_EQ(body->height(), std::min<int>(int(c.rule), c.windowHeight - int(c.keyboard) - 48));
        EXPECT_EQ(window->height() - body->mapTo(window, QPoint(0, body->height())).y(), int(c.keyboard))
            << "the body stands the keyboard's height above the bottom";
        // Dismiss and flush, so that the next case opens its own sheet with the new keyboard
        // state.
        overlay->dismiss();
        drainEvents();
        flushDeletes();
    }
    // A window that grows: the sheet follows.
    KeyboardScope::provide(window, {false, 0});
    window->resize(400, 450);
    openSheet("gen", 3);
    // The open sheet recomputes its rule when the window grows from 450 to 900.
    window->resize(400, 900);
    drainEvents();
    EXPECT_EQ(sheet()->bodyHeight(), 828);
    EXPECT_EQ(visible("reader-passage-sheet")->height(), 828);
}
