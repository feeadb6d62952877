// The reader with the keyboard alone: typing goes where the user looks, the arrows keep turning
// chapters, Tab crosses the chapter grid in one stop, verses are selected and copied by keys,
// books are searched by keys, one kind of selection stands at a time, messages stay clear of
// the bars, and the focus shows as a ring.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/screens/reader/reader_keys.h"
#include "app/screens/reader/verse_action_bar.h"
#include "app/screens/reader/verse_selection.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/note/note_text_controller.h"
#include "app/widgets/passage/book_list.h"
#include "app/widgets/passage/chapter_grid.h"
#include "app/widgets/passage/reader_passage_panel.h"
#include "app/widgets/reading/note_companion.h"
#include "tests/support/keyboard_checks.h"

#include <QClipboard>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include <functional>
#include <vector>

using namespace ostrel;
using namespace ostrel::test;

// Quitting while a control inside the reader had the focus read the reader's key handler after
// its members were gone: each child's focus move as it went reached the handler again.
TEST(ReaderKeysLifetime, GoingWhileAControlInsideHasTheFocusReachesNothingOfItself)
{
    QWidget window;
    auto *keys = new ReaderKeys({}, &window);
    auto *field = new QLineEdit(keys);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    delete keys; // the sanitizer pass reports a read of freed memory here without the fix
    EXPECT_NE(QApplication::focusWidget(), field);
}

class ReaderKeyboardTest : public ReaderTest {
protected:
    QWidget *focus() const { return QApplication::focusWidget(); }
    QString focusKey() const { return focus() ? focus()->objectName() : QString(); }

    void type(const QString &text)
    {
        QTest::keyClicks(focus(), text);
        drainEvents();
    }
};

TEST_F(ReaderKeyboardTest, TypingGoesIntoTheNoteAsTheNotePaneOpens)
{
    struct Case {
        const char *name;
        std::function<void()> open;
        bool openedWithThePane;
    };
    const std::vector<Case> cases{
        {"its toggle", [this] { click(key("reader-open-note")); }, false},
        {"adding verses",
         [this] {
             tapVerse("2");
             click(key("verse-add-note"));
             drainEvents(20); // the verses go in after the pane's first frame
         },
         false},
        {"the reader opened on its note", [] {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReaderInputs in = inputs("gen", 1);
        in.noteOpen = c.openedWithThePane;
        ReaderScreen *reader = open(in, {1280, 800});
        c.open();
        ASSERT_NE(reader->notePane(), nullptr);
        const int scrolled = reader->columns()->verticalScrollBar()->value();
        type(" Light first");
        EXPECT_TRUE(reader->notePane()->controller()->text().endsWith(" Light first"))
            << reader->notePane()->controller()->text().toStdString();
        EXPECT_EQ(reader->columns()->verticalScrollBar()->value(), scrolled); // the space scrolled nothing

        // Closing the pane gives the keys back to the reader.
        click(key("readingNoteClose"));
        EXPECT_EQ(focusKey(), "reader-keys");
        press(Qt::Key_Right);
        waitLoaded(reader);
        EXPECT_EQ(reader->session()->chapterNumber(), 2);
        delete stack;
        stack = nullptr;
    }
}

TEST_F(ReaderKeyboardTest, TabLeavesTheNotePaneAndTypesNothing)
{
    ReaderScreen *reader = open("gen", 1, {1280, 800});
    click(key("reader-open-note"));
    ASSERT_NE(reader->notePane(), nullptr);
    type("Light");
    QWidget *field = focus();
    ASSERT_EQ(field->objectName(), "note-body");
    press(Qt::Key_Tab);
    EXPECT_NE(focus(), field);
    EXPECT_EQ(reader->notePane()->controller()->text(), "Light");
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focus(), field);
    EXPECT_EQ(reader->notePane()->controller()->text(), "Light");

    // Gone with the window before the pane's save came: the note is stored all the same (the
    // pane used to build its chips in a window half taken down, and crashed).
    delete window;
    window = nullptr;
    stack = nullptr;
    drainEvents(20);
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().content, "Light");
}

TEST_F(ReaderKeyboardTest, TheArrowsTurnChaptersWhereverTheFocusLeavesThemFree)
{
    ReaderScreen *reader = open("jhn", 2, {1280, 800});
    struct Case {
        const char *name;
        std::function<void()> place;
        QString focused;
    };
    const std::vector<Case> cases{
        {"one Tab into the app bar",
         [this] {
             key("reader-keys")->setFocus();
             press(Qt::Key_Tab);
         },
         "reader-panel-toggle"},
        {"a chip of the translation panel",
         [this] {
             click(key("translation-accordion"));
             key("translation-base-kjv")->setFocus(Qt::TabFocusReason);
         },
         "translation-base-kjv"},
        {"after the translation panel's Done", [this] { click(key("translation-panel-done")); }, "reader-keys"},
        {"the chapter bar", [this] { key("textScaleUp")->setFocus(Qt::TabFocusReason); }, "textScaleUp"},
    };
    int chapter = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.place();
        drainEvents();
        ASSERT_EQ(focusKey(), c.focused);
        press(Qt::Key_Right);
        waitLoaded(reader);
        EXPECT_EQ(reader->session()->chapterNumber(), ++chapter);
        EXPECT_EQ(focusKey(), c.focused); // the arrows moved no focus
    }

    // A text field keeps its arrows; Esc gives them back to the reader.
    auto *panel = key<ReaderPassagePanel>("reader-passage-panel");
    panel->showBooks();
    drainEvents();
    ASSERT_EQ(focusKey(), "panel-book-search");
    type("jo");
    press(Qt::Key_Left);
    EXPECT_EQ(key<QLineEdit>("panel-book-search")->cursorPosition(), 1);
    EXPECT_EQ(reader->session()->chapterNumber(), chapter);
    press(Qt::Key_Escape);
    EXPECT_EQ(focusKey(), "reader-keys");
    press(Qt::Key_Left);
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->chapterNumber(), chapter - 1);
}

TEST_F(ReaderKeyboardTest, TabCrossesTheChapterGridInOneStopAndTheArrowsMoveInside)
{
    ReaderScreen *reader = open("psa", 23, {1280, 800});
    key("panel-back-to-books")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusKey(), "panel-chapter-23"); // the chapter being read
    press(Qt::Key_Tab);
    EXPECT_EQ(focusKey(), "bible-prev-chapter"); // 149 more chapters are not in the way
    press(Qt::Key_Backtab);
    ASSERT_EQ(focusKey(), "panel-chapter-23");

    auto *grid = key<ChapterGrid>("panel-chapter-grid-psa");
    int columns = 0;
    for (int chapter = 1; grid->cell(chapter)->y() == grid->cell(1)->y(); ++chapter)
        ++columns;
    ASSERT_GT(columns, 1);
    press(Qt::Key_Right);
    EXPECT_EQ(focusKey(), "panel-chapter-24");
    press(Qt::Key_Down);
    EXPECT_EQ(focusKey(), QString("panel-chapter-%1").arg(24 + columns));
    press(Qt::Key_Left);
    EXPECT_EQ(focusKey(), QString("panel-chapter-%1").arg(23 + columns));
    EXPECT_EQ(reader->session()->chapterNumber(), 23); // the arrows moved in the grid only
    press(Qt::Key_Return);
    waitLoaded(reader);
    EXPECT_EQ(reader->session()->chapterNumber(), 23 + columns);
    EXPECT_EQ(key<QAbstractButton>("reader-passage")->text(), QString("Psalms %1").arg(23 + columns));
}

TEST_F(ReaderKeyboardTest, VersesAreSelectedByKeysAndCopiedWithControlC)
{
    ReaderScreen *reader = open("gen", 1);
    ASSERT_EQ(focusKey(), "reader-keys");
    press(Qt::Key_Space); // the cursor comes to the first verse in view, and selects it
    EXPECT_EQ(reader->selection()->numbers(), QStringList({"1"}));
    EXPECT_EQ(reader->columns()->baseText()->column()->cursorRow(),
              reader->columns()->baseText()->column()->blockOfVerse(0));
    press(Qt::Key_Space);
    EXPECT_TRUE(reader->selection()->isEmpty());
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    press(Qt::Key_Down, Qt::ShiftModifier);
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(key<QLabel>("verse-selected-count")->text(), "3 selected");
    EXPECT_TRUE(key<VerseActionButton>("verse-copy")->toolTip().endsWith("(Ctrl+C)"));

    QGuiApplication::clipboard()->clear();
    press(Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("3 God said, \u201CLet there be light,\u201D and there was light.\n4 God saw"))
        << copied.toStdString();
    EXPECT_TRUE(copied.endsWith("\n\u2014 Genesis 1:3-5"));
    EXPECT_EQ(copied.count('\n'), 3);
    EXPECT_EQ(OverlayHost::of(window)->currentSnackBar()->text(), "\u2014 Genesis 1:3-5 copied");
    EXPECT_TRUE(reader->selection()->isEmpty());

    // Esc lets the cursor go; then the arrows scroll again, and the next Esc is a back request.
    press(Qt::Key_Escape);
    EXPECT_EQ(reader->selection()->cursor(), std::nullopt);
    QScrollBar *bar = reader->columns()->verticalScrollBar();
    bar->setValue(0);
    press(Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->singleStep());
}

// Esc lets go of what the reader holds, and of nothing more: it never closes the reader, also
// when it holds nothing (right after "Copy verse" it closed it). Back stays on Alt+Left.
TEST_F(ReaderKeyboardTest, EscLetsGoOfWhatTheReaderHoldsAndNeverClosesIt)
{
    ReaderScreen *reader = open(inputs("gen", 1), {1280, 800}, true);
    VerseColumn *column = reader->columns()->baseText()->column();
    const auto shownMenu = [this]() -> QWidget * {
        auto *menu = this->reader()->findChild<QMenu *>("reader-menu-list");
        return menu && menu->isVisible() ? menu : nullptr;
    };
    struct Case {
        const char *name;
        std::function<void()> hold;
        std::function<bool()> letGo;
    };
    const Case cases[] = {
        {"nothing", [] {}, [] { return true; }},
        {"the selection", [this] { tapVerse("3"); }, [reader] { return reader->selection()->isEmpty(); }},
        {"a verse just copied",
         [this] {
             tapVerse("3");
             click(key("verse-copy"));
         },
         [reader] { return reader->selection()->isEmpty(); }},
        {"the verse cursor", [this] { press(Qt::Key_Down, Qt::ShiftModifier); },
         [reader] { return !reader->selection()->cursor() && reader->selection()->isEmpty(); }},
        {"a dragged text", [column] { column->selectAll(); }, [column] { return !column->hasSelection(); }},
        {"the menu", [this] { click(key("reader-menu")); }, [shownMenu] { return shownMenu() == nullptr; }},
        {"the book search",
         [this] {
             key<ReaderPassagePanel>("reader-passage-panel")->showBooks();
             drainEvents();
             type("jo");
         },
         [this] { return focusKey() == "reader-keys"; }},
        {"a focused control", [this] { key("reader-passage")->setFocus(Qt::TabFocusReason); },
         [this] { return focusKey() == "reader-keys"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.hold();
        drainEvents();
        QWidget *target = shownMenu() ? shownMenu() : focus();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_Escape);
        drainEvents();
        ASSERT_EQ(stack->top(), reader);
        EXPECT_TRUE(c.letGo());
        press(Qt::Key_Escape); // and once more, holding nothing
        ASSERT_EQ(stack->top(), reader);
        EXPECT_EQ(focusKey(), "reader-keys");
    }
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(stack->top()->objectName(), "home-page");
}

TEST_F(ReaderKeyboardTest, OneKindOfSelectionStandsAtATime)
{
    ReaderScreen *reader = open("gen", 1);
    VerseColumn *column = reader->columns()->baseText()->column();
    const QRect verse1 = column->verseTextRect(column->blockOfVerse(0));
    const auto drag = [column, verse1] {
        QTest::mousePress(column, Qt::LeftButton, {}, verse1.topLeft() + QPoint(2, 6));
        QTest::mouseMove(column, verse1.center());
        QTest::mouseMove(column, verse1.bottomRight() - QPoint(4, 6));
        QTest::mouseRelease(column, Qt::LeftButton, {}, verse1.bottomRight() - QPoint(4, 6));
        drainEvents();
    };

    // A dragged text: Ctrl+C copies it as dragged.
    drag();
    ASSERT_TRUE(column->hasSelection());
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), column->selectedText());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("In the beginning"));

    // A click that selects a verse ends the dragged selection.
    tapVerse("5");
    EXPECT_EQ(reader->selection()->numbers(), QStringList({"5"}));
    EXPECT_FALSE(column->hasSelection());

    // And a drag ends the verse selection.
    drag();
    EXPECT_TRUE(column->hasSelection());
    EXPECT_TRUE(reader->selection()->isEmpty());
    EXPECT_FALSE(key("verse-actions")->isVisible());
}

TEST_F(ReaderKeyboardTest, BooksAreSearchedAndOpenedByKeys)
{
    struct Case {
        const char *name;
        QSize window;
        const char *query;
        int downs; // Down presses after the query, the first leaving the field
        QString book;
    };
    const Case cases[] = {
        {"the side panel: Down goes to the first match", {1280, 800}, "jo", 1, "jos"},
        {"the side panel: further down the matches", {1280, 800}, "jo", 3, "jol"},
        {"the side panel: Return opens the only match", {1280, 800}, "exod", 0, "exo"},
        {"the sheet", {800, 600}, "1 ki", 0, "1ki"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReaderScreen *reader = open("gen", 1, c.window);
        if (c.window.width() >= 900) {
            key<ReaderPassagePanel>("reader-passage-panel")->showBooks();
        } else {
            click(key("reader-passage"));
            drainEvents(20);
            EXPECT_EQ(focusKey(), "panel-chapter-1"); // the sheet opens on the grid
            press(Qt::Key_Escape); // a step back to the books
        }
        drainEvents();
        ASSERT_EQ(focusKey(), "panel-book-search");
        type(c.query);
        for (int i = 0; i < c.downs; ++i)
            press(Qt::Key_Down);
        if (c.downs > 0) {
            EXPECT_TRUE(focusKey().startsWith("panel-book-")) << focusKey().toStdString();
        }
        press(Qt::Key_Return);
        // The book's grid, with the keyboard on its first chapter.
        EXPECT_EQ(focusKey(), "panel-chapter-1");
        EXPECT_NE(shown("panel-chapter-grid-" + c.book), nullptr);
        press(Qt::Key_Return);
        drainEvents(20);
        waitLoaded(reader);
        EXPECT_EQ(reader->session()->bookId(), c.book);
        EXPECT_EQ(reader->session()->chapterNumber(), 1);
        EXPECT_EQ(focusKey(), "reader-keys");
        delete stack;
        stack = nullptr;
        flushDeletes();
    }
}

TEST_F(ReaderKeyboardTest, ReturnPressesEveryButtonAsSpaceDoes)
{
    ReaderScreen *reader = open("gen", 1, {1280, 800});
    click(key("translation-accordion"));
    tapVerse("2");
    EXPECT_EQ(buttonsDeafToReturn(reader), "");

    // The colour action opens its sheet, whose circles and clear button take Return too.
    key("verse-color")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    drainEvents(20);
    QWidget *sheet = shown("verse-color-sheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(buttonsDeafToReturn(sheet), "");
    shown("verse-color-green")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    drainEvents(20);
    ASSERT_EQ(profiles.underlines().size(), 1);
    EXPECT_EQ(profiles.underlines().first().color, HighlightColor::green);

    tapVerse("3");
    key("verse-copy")->setFocus(Qt::TabFocusReason);
    QGuiApplication::clipboard()->clear();
    press(Qt::Key_Return);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith("\u2014 Genesis 1:3"))
        << QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(ReaderKeyboardTest, MessagesStandAboveTheBars)
{
    for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
        SCOPED_TRACE(size.width());
        open("gen", 1, size);
        tapVerse("2");
        click(key("verse-copy"));
        SnackBar *message = OverlayHost::of(window)->currentSnackBar();
        ASSERT_NE(message, nullptr);
        const QRect bar(key("reader-chapter-bar")->mapTo(window, QPoint()), key("reader-chapter-bar")->size());
        EXPECT_LE(message->geometry().bottom(), bar.top());
        for (const char *button : {"bible-prev-chapter", "bible-next-chapter"}) {
            const QRect area(key(button)->mapTo(window, QPoint()), key(button)->size());
            EXPECT_FALSE(message->geometry().intersects(area)) << button;
        }
        OverlayHost::of(window)->hideSnackBar();
        delete stack;
        stack = nullptr;
    }
}

TEST_F(ReaderKeyboardTest, TheFocusShowsAsARingApartFromTheHoverShade)
{
    ReaderScreen *reader = open("psa", 23, {1280, 800});
    click(key("translation-accordion"));
    tapVerse("1");
    for (const QString name : {"reader-home", "reader-passage", "reader-open-note", "translation-base-web",
                               "panel-chapter-23", "panel-chapter-24", "bible-next-chapter", "verse-copy"}) {
        SCOPED_TRACE(name.toStdString());
        QWidget *control = key(name);
        ASSERT_NE(control, nullptr);
        key("reader-keys")->setFocus();
        drainEvents();
        const QImage rest = control->grab().toImage();
        control->setAttribute(Qt::WA_UnderMouse, true);
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), control->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(control, &enter);
        const QImage hovered = control->grab().toImage();
        control->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(control, &leave);
        EXPECT_NE(hovered, rest);
        control->setFocus(Qt::TabFocusReason);
        drainEvents();
        const QImage focused = control->grab().toImage();
        EXPECT_NE(focused, rest);
        EXPECT_NE(focused, hovered);
    }
    EXPECT_FALSE(reader->selection()->isEmpty());
}

TEST_F(ReaderKeyboardTest, AReaderClosedWhileTypingInTheBookSearchGoesQuietly)
{
    // The search field loses the focus as the reader goes; the reader's keys, already gone
    // by then, must not hear of it (the sanitizer pass sees a use after free otherwise).
    open("jhn", 2, {1280, 800});
    key<ReaderPassagePanel>("reader-passage-panel")->showBooks();
    drainEvents();
    ASSERT_EQ(focusKey(), "panel-book-search");
    type("ge");
    delete stack;
    stack = nullptr;
    drainEvents();
    EXPECT_EQ(window->findChild<QWidget *>("reader-screen"), nullptr);
}
