// The reader's loading, scrolling, layout and keys.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/screens/reader/chapter_bar_motion.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/passage/reader_passage_panel.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Drives whole ReaderScreen pages through the ReaderTest fixture: open a chapter at a window size,
// press keys, tap verses, and read back the session, the widgets found by object name and the
// reading position stored in the active profile. Slow loads are staged with memory assets whose
// gates hold a file's read until opened. This lets a test act while a chapter is still loading and
// check which result is kept. Tests that loop over cases delete the page stack at the end of each
// case. savedOffset reads the stored scroll offset and gives -1 when no position has been saved.
double savedOffset(const ProfileService &profiles)
{
    return profiles.activeData()->lastPosition ? profiles.activeData()->lastPosition->scrollOffset : -1;
}

} // namespace

TEST_F(ReaderTest, OpensOnTheCurrentTranslationAndSavesThePosition)
{
    ReaderScreen *reader = open("gen", 1);
    EXPECT_EQ(reader->session()->openTranslations(), QStringList({"hlv"}));
    ASSERT_TRUE(reader->chapter().has_value());
    EXPECT_EQ(reader->chapter()->verses.size(), 31);
    EXPECT_EQ(key<QAbstractButton>("reader-passage")->text(), "Genesis 1");
    const auto position = profiles.activeData()->lastPosition;
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(position->bookId, "gen");
    EXPECT_EQ(position->chapter, 1);
    EXPECT_EQ(position->scrollOffset, 0);

    // Every scroll event saves the offset; none of them notifies.
    QSignalSpy changes(&profiles, &ProfileService::changed);
    // The chapter must be longer than the viewport, so 200 and 300 are real scroll positions and
    // not clamped.
    QScrollBar *bar = reader->columns()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    bar->setValue(200);
    EXPECT_EQ(savedOffset(profiles), 200);
    bar->setValue(300);
    EXPECT_EQ(savedOffset(profiles), 300);
    // Events are drained so that any deferred change notification would have arrived before the
    // count is read.
    drainEvents(20);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ReaderTest, AChapterTurnDoesNotSaveTheOldChapterAtTheTop)
{
    // Only these files exist in memory, so a gate can hold chapter 23 while chapter 22 is shown.
    useMemoryAssets({"assets/bible/index.json", "assets/bible/psa/22.json", "assets/bible/psa/23.json"});
    ReaderScreen *reader = open("psa", 22);
    reader->columns()->verticalScrollBar()->setValue(300);
    ASSERT_EQ(savedOffset(profiles), 300);
    memory.closeGate("assets/bible/psa/23.json");
    press(Qt::Key_Right);
    // While chapter 23 is held, the stored position still names chapter 22 at 300; the turn must
    // not store the old chapter with its offset reset to the top.
    ASSERT_TRUE(reader->session()->isLoading());
    EXPECT_EQ(profiles.activeData()->lastPosition->chapter, 22);
    EXPECT_EQ(savedOffset(profiles), 300);
    memory.openGate("assets/bible/psa/23.json");
    waitLoaded(reader);
    EXPECT_EQ(profiles.activeData()->lastPosition->chapter, 23);
    // Once the new chapter is in, its own position at the top replaces the old one.
    EXPECT_EQ(savedOffset(profiles), 0);
}

// The place in the chapter is kept: the verse at the top of the view is saved with the offset,
// and a reader opened on that chapter again (Continue reading) starts there, also at another
// window size, where the offset alone would land elsewhere.
TEST_F(ReaderTest, AReaderOpenedOnTheChapterLastReadStartsWhereTheReadingStood)
{
    ReaderScreen *reader = open(inputs("gen", 1), {800, 600}, true);
    BibleChapterText *text = reader->columns()->baseText();
    // Verse 13's row top is mapped into the scroll content's coordinates, which makes it the
    // scroll value that puts that verse at the top of the view.
    const int verse13 = text->mapTo(reader->columns()->widget(), text->verseRowRect("13").topLeft()).y();
    reader->columns()->verticalScrollBar()->setValue(verse13);
    drainEvents();
    ASSERT_EQ(reader->columns()->firstVisibleVerse(), "13");
    EXPECT_EQ(profiles.activeData()->lastPosition->verse, "13");
    EXPECT_EQ(savedOffset(profiles), verse13);
    press(Qt::Key_Left, Qt::AltModifier);
    ASSERT_EQ(stack->top()->objectName(), "home-page");

    // At 1280 by 800 the text reflows, so verse 13 sits at another offset there; finding it again
    // shows the stored verse is used, not the offset. The loop ends back at 800 by 600.
    for (const QSize size : {QSize(800, 600), QSize(1280, 800), QSize(800, 600)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        auto *again = new ReaderScreen(services, inputs("gen", 1));
        stack->pushPage(again);
        waitLoaded(again);
        drainEvents(20);
        EXPECT_EQ(again->columns()->firstVisibleVerse(), "13");
        EXPECT_EQ(profiles.activeData()->lastPosition->verse, "13");
        press(Qt::Key_Left, Qt::AltModifier);
    }

    // A place saved without its verse is found again by its offset.
    runTask(profiles.updateReadingPosition(ReadingPosition::create("gen", 1, std::nullopt, verse13)));
    auto *byOffset = new ReaderScreen(services, inputs("gen", 1));
    stack->pushPage(byOffset);
    waitLoaded(byOffset);
    drainEvents(20);
    EXPECT_EQ(byOffset->columns()->verticalScrollBar()->value(), verse13);

    // Another chapter opens at its top.
    press(Qt::Key_Left, Qt::AltModifier);
    // The stored position names chapter 1, so chapter 2 gets no saved offset and starts at 0.
    auto *other = new ReaderScreen(services, inputs("gen", 2));
    stack->pushPage(other);
    waitLoaded(other);
    drainEvents(20);
    EXPECT_EQ(other->columns()->verticalScrollBar()->value(), 0);
}

TEST_F(ReaderTest, BarsSlideOnNarrowWindowsOnly)
{
    struct Case {
        int width;
        int down;
        bool shownAfterDown;
    };
    // Below 900 wide, a downward move of 13 hides the bars and a move of 12 does not; at 900 and
    // above they stay even after a move of 200.
    const Case cases[] = {{899, 13, false}, {899, 12, true}, {900, 13, true}, {900, 200, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, down " << c.down);
        ReaderScreen *reader = open("psa", 119, {c.width, 700});
        auto *motion = key<ChapterBarMotion>("reader-chapter-bar-motion");
        QScrollBar *bar = reader->columns()->verticalScrollBar();
        bar->setValue(100); // from the top, a long way down
        bar->setValue(500);
        bar->setValue(300); // and back up
        // Coming back up by 200 has shown the bars again, so every case starts from shown bars at
        // 300.
        ASSERT_TRUE(motion->isShown());
        bar->setValue(300 + c.down);
        EXPECT_EQ(motion->isShown(), c.shownAfterDown);
        // Up by 13 brings them back in every case, whether the move down hid them or not.
        bar->setValue(300 + c.down - 13);
        EXPECT_TRUE(motion->isShown());
        // Each case deletes its page stack before the next one opens a reader at another width.
        delete stack;
    }
}

TEST_F(ReaderTest, SelectedVersesKeepTheBarsInAndPressesBringThemBack)
{
    // 600 wide is narrow, so the bars can slide, and the move from 0 to 400 hides them.
    ReaderScreen *reader = open("psa", 119, {600, 700});
    auto *motion = key<ChapterBarMotion>("reader-chapter-bar-motion");
    QScrollBar *bar = reader->columns()->verticalScrollBar();
    bar->setValue(400);
    EXPECT_FALSE(motion->isShown());
    // Any press on the text brings them back, and the press still reaches the text.
    tapVerse("20");
    EXPECT_TRUE(motion->isShown());
    EXPECT_EQ(reader->selection()->numbers(), QStringList({"20"}));
    // With verse 20 selected, a long move down leaves both the bars and the verse actions showing.
    bar->setValue(900);
    EXPECT_TRUE(motion->isShown());
    EXPECT_TRUE(key<QWidget>("verse-actions")->isVisible());
}

TEST_F(ReaderTest, ChapterMovesStopAtTheBooksEnds)
{
    struct Case {
        QString bookId;
        int chapter;
        bool previous;
        bool next;
    };
    // Genesis 1 has no previous chapter, Genesis 50 has no next, and one-chapter Obadiah has
    // neither.
    const Case cases[] = {{"gen", 1, false, true}, {"gen", 50, true, false}, {"oba", 1, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE((c.bookId + QString::number(c.chapter)).toStdString());
        ReaderScreen *reader = open(c.bookId, c.chapter);
        EXPECT_EQ(key<QToolButton>("bible-prev-chapter")->isEnabled(), c.previous);
        EXPECT_EQ(key<QToolButton>("bible-next-chapter")->isEnabled(), c.next);
        // An arrow towards a missing chapter moves nothing and still counts as handled.
        QSignalSpy loads(reader, &ReaderScreen::loadFinished);
        // Only the arrows towards a missing chapter are sent. They go straight to the key widget,
        // so the event's accepted flag can be read after sendEvent returns.
        for (auto [arrow, allowed] : {std::pair{Qt::Key_Left, c.previous}, std::pair{Qt::Key_Right, c.next}}) {
            if (allowed)
                continue;
            QKeyEvent event(QEvent::KeyPress, arrow, Qt::NoModifier);
            QApplication::sendEvent(key<QWidget>("reader-keys"), &event);
            EXPECT_TRUE(event.isAccepted());
        }
        drainEvents(20);
        EXPECT_EQ(reader->session()->chapterNumber(), c.chapter);
        // No loadFinished fired, so the refused moves did not even start a reload of the current
        // chapter.
        EXPECT_EQ(loads.count(), 0);
        delete stack;
    }
}

TEST_F(ReaderTest, AMissingChapterShowsTheFailureAndTheNextMoveRecovers)
{
    // Chapter 2 is left out of the memory assets, so its load fails.
    useMemoryAssets({"assets/bible/index.json", "assets/bible/gen/1.json", "assets/bible/gen/3.json"});
    ReaderScreen *reader = open("gen", 1);
    reader->session()->goToChapter(2);
    waitLoaded(reader);
    EXPECT_FALSE(reader->chapter().has_value());
    auto *failed = key<QLabel>("reader-chapter-failed");
    ASSERT_TRUE(failed->isVisible());
    EXPECT_EQ(failed->text(), "This chapter could not be opened");
    EXPECT_EQ(key<QAbstractButton>("reader-passage")->text(), "Genesis 2");
    EXPECT_EQ(profiles.activeData()->lastPosition->chapter, 1); // nothing stored for the failed one

    // The session stays on chapter 2 after the failure, so the right arrow goes on to chapter 3,
    // which exists.
    press(Qt::Key_Right);
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->chapterNumber(), 3);
    ASSERT_TRUE(reader->chapter().has_value());
    EXPECT_FALSE(failed->isVisible());
    EXPECT_NE(verseCell("1"), nullptr);
    EXPECT_EQ(profiles.activeData()->lastPosition->chapter, 3);
}

TEST_F(ReaderTest, TheLaterOfTwoSlowMovesWins)
{
    useMemoryAssets({"assets/bible/index.json", "assets/bible/gen/1.json", "assets/bible/gen/2.json",
                     "assets/bible/gen/3.json"});
    ReaderScreen *reader = open("gen", 1);
    // Both gates are closed, so the two presses start overlapping loads; the second press moves
    // from 2 to 3 though chapter 2 never arrived.
    memory.closeGate("assets/bible/gen/2.json");
    memory.closeGate("assets/bible/gen/3.json");
    press(Qt::Key_Right); // to 2, held
    press(Qt::Key_Right); // to 3, held
    EXPECT_TRUE(reader->session()->isLoading());
    EXPECT_TRUE(key("reader-loading")->isVisible());
    // Chapter 3 ends first.
    memory.openGate("assets/bible/gen/3.json");
    waitLoaded(reader);
    EXPECT_EQ(reader->chapter()->number, 3);
    // The load of chapter 2 ends now, and stores nothing.
    memory.openGate("assets/bible/gen/2.json");
    // Waiting until chapter 2's reply has been delivered means the checks below see the reader
    // after the stale result arrived, not before it.
    ASSERT_TRUE(waitUntil([this] { return memory.answeredCount("assets/bible/gen/2.json") == 1; }));
    drainEvents();
    EXPECT_FALSE(reader->session()->isLoading());
    EXPECT_EQ(reader->session()->chapterNumber(), 3);
    EXPECT_EQ(reader->chapter()->number, 3);
    EXPECT_EQ(profiles.activeData()->lastPosition->chapter, 3);
    EXPECT_EQ(key<QAbstractButton>("reader-passage")->text(), "Genesis 3");
}

TEST_F(ReaderTest, ClosingWhileLoadingStoresNothing)
{
    useMemoryAssets({"assets/bible/index.json", "assets/bible/gen/1.json", "assets/bible/gen/2.json"});
    open("gen", 1);
    memory.closeGate("assets/bible/gen/2.json");
    press(Qt::Key_Right);
    // The read has begun and is held, so the page goes away with a load in flight.
    ASSERT_EQ(memory.readCount("assets/bible/gen/2.json"), 1);
    delete stack;
    // Cleared so that nothing later in the test or fixture uses the deleted stack.
    stack = nullptr;
    memory.openGate("assets/bible/gen/2.json");
    ASSERT_TRUE(waitUntil([this] { return memory.answeredCount("assets/bible/gen/2.json") == 1; }));
    drainEvents();
    // The late answer for chapter 2 arrives with no reader to take it, and the stored position
    // stays at chapter 1.
    EXPECT_EQ(profiles.activeData()->lastPosition->chapter, 1);
}

TEST_F(ReaderTest, KeysStayWithTheReaderAndBackGoesThroughThePageStack)
{
    ReaderScreen *reader = open(inputs("gen", 1), {800, 600}, true);
    auto *keys = key<QWidget>("reader-keys");
    // On opening, the reader gives keyboard focus to its key widget.
    EXPECT_EQ(QApplication::focusWidget(), keys);
    // A click on the text or a button leaves the focus with the reader.
    tapVerse("2");
    tapVerse("2");
    click(key("bible-next-chapter"));
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->chapterNumber(), 2);
    EXPECT_EQ(QApplication::focusWidget(), keys);
    press(Qt::Key_Left);
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->chapterNumber(), 1);
    // The usual keys scroll the chapter.
    QScrollBar *bar = reader->columns()->verticalScrollBar();
    press(Qt::Key_Down);
    // Each key is checked against the scroll bar's own steps rather than fixed pixels. Down moves
    // one single step from 0, Page Down adds a page step, End jumps to the maximum, Shift+Space
    // goes a page back up from there, and Home returns to 0.
    EXPECT_EQ(bar->value(), bar->singleStep());
    press(Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->singleStep() + bar->pageStep());
    press(Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    press(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(bar->value(), bar->maximum() - bar->pageStep());
    press(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    // Alt+Left is a back request, not a chapter move; so are the mouse's back button, also over
    // the text, and the app bar's back button. Esc is not (ReaderKeyboardTest).
    ASSERT_TRUE(key("reader-back")->isVisible());
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(stack->top()->objectName(), "home-page");
    // Each back route gets a fresh reader on the stack; the mouse case sends the back button to a
    // verse row's column, over the text.
    for (const bool byMouse : {false, true}) {
        auto *again = new ReaderScreen(services, inputs("gen", 1));
        stack->pushPage(again);
        waitLoaded(again);
        if (byMouse) {
            ChapterRegion *row = key<ChapterRegion>("verse-row-3");
            QTest::mouseClick(row->column(), Qt::BackButton, {}, row->rect().center());
        } else {
            click(key("reader-back"));
        }
        drainEvents();
        EXPECT_EQ(stack->top()->objectName(), "home-page") << (byMouse ? "mouse" : "app bar");
    }
}

TEST_F(ReaderTest, WideWindowsShowTheBookListBesideTheText)
{
    ReaderScreen *reader = open("gen", 1, {1280, 800});
    auto *panel = key<ReaderPassagePanel>("reader-passage-panel");
    ASSERT_NE(panel, nullptr);
    // The side panel is 300 wide, and the chapter list starts at x 301 in the reader, beside it.
    EXPECT_EQ(panel->width(), 300);
    auto *list = reader->columns();
    EXPECT_EQ(list->mapTo(reader, QPoint()).x(), 301);
    // The chapter bar stands below the text: nothing to leave room for.
    EXPECT_EQ(list->widget()->layout()->contentsMargins().bottom(), 4);
    // The chapter bar's top is at or below the list's bottom edge, so the two do not overlap.
    EXPECT_GE(key("reader-chapter-bar")->mapTo(reader, QPoint()).y(), list->mapTo(reader, QPoint()).y() + list->height());

    // Hidden, the bar floats over the text, which keeps room below for it.
    click(key("reader-panel-toggle"));
    EXPECT_EQ(key("reader-passage-panel"), nullptr);
    EXPECT_TRUE(bookListHidden());
    EXPECT_EQ(list->width(), 1280);
    // These are the same 4 and 68 that chapterListBottomMargin gives for a bar that stands below
    // the text or floats over it.
    EXPECT_EQ(list->widget()->layout()->contentsMargins().bottom(), 68);

    // Choosing a passage shows it again, on the chapter being read.
    click(key("reader-passage"));
    panel = key<ReaderPassagePanel>("reader-passage-panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(bookListHidden());
    // The chapter button is looked up inside the panel, so the click lands on the panel's chapter
    // grid.
    click(panel->findChild<QWidget *>("panel-chapter-3"));
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->chapterNumber(), 3);
    // The panel follows the session to chapter 3.
    EXPECT_EQ(panel->chapter(), 3);
}

TEST_F(ReaderTest, AControlWhosePressRemovesItOutlivesItsOwnClick)
{
    struct Case {
        const char *name;
        const char *prepare; // pressed first
        const char *control;
    };
    // Each control is made by pressing the prepare object name first, and a click on it removes it
    // from the page: one closes the note pane, the other rebuilds the panel's chips.
    const Case cases[] = {
        {"the note pane's close button", "reader-open-note", "readingNoteClose"},
        {"a base chip, which makes the panel's chips anew", "translation-accordion", "translation-base-kjv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReaderScreen *reader = open("jhn", 1);
        click(key(c.prepare));
        // A QPointer becomes null once the widget is deleted, which is how the test tells "removed
        // from the page" apart from "destroyed".
        QPointer<QAbstractButton> control = key<QAbstractButton>(c.control);
        ASSERT_NE(control, nullptr);
        // Connected after the reader's own handler: it runs once that handler has returned.
        bool aliveAfterHandler = false;
        QObject::connect(control, &QAbstractButton::clicked, [&] { aliveAfterHandler = !control.isNull(); });
        // The reader's handler runs first and the lambda runs after it, so the button must still
        // exist when the lambda checks.
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        EXPECT_TRUE(aliveAfterHandler);
        waitLoaded(reader);
        // The control leaves the reader's tree right after the click, yet is only destroyed when
        // deferred deletes are flushed.
        EXPECT_FALSE(control && reader->isAncestorOf(control)); // gone from the page at once
        flushDeletes();
        EXPECT_TRUE(control.isNull());
        delete stack;
    }
}
