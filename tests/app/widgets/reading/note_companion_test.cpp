// The note pane: when it saves, what it saves, verses poured into it, and what it shows.

#include "app/models/note_spans.h"
#include "app/models/note_text.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/note/note_format_bar.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/reading/linked_verse_chips.h"
#include "tests/app/widgets/reading/reading_fixture.h"
#include "tests/support/file_size_limit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace ostrel;
using namespace ostrel::test;
using namespace std::chrono_literals;

namespace {

// Adds helpers to ReadingTest, which supplies the pane, its manual clock, the profile service and
// the window.
class NoteCompanionTest : public ReadingTest {
protected:
    // Stores a note whose title is its first line, linked by default to Genesis 1:1, and returns
    // it so that tests can compare against it.
    Note storedOnce(const QString &content, QList<VerseReference> linked = {kGen1_1})
    {
        Note note = Note::create(content, firstLineTitle(content), {.linkedVerses = linked});
        runTask(profiles.addNote(note));
        return note;
    }

    // Sends inactive and then active, so a save triggered by leaving the foreground happens and
    // the app is active again for the next steps.
    static void leaveForeground()
    {
        Q_EMIT static_cast<QGuiApplication *>(QCoreApplication::instance())
            ->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT static_cast<QGuiApplication *>(QCoreApplication::instance())
            ->applicationStateChanged(Qt::ApplicationActive);
    }

    // The quit is queued before exec, so the loop starts, ends at once and returns instead of
    // blocking the test.
    static void quitApplication()
    {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec(); // says aboutToQuit once the loop has ended
    }
};

} // namespace

TEST_F(NoteCompanionTest, FastKeystrokesSaveOnceASecondAfterTheLast)
{
    openPane();
    const Timestamp start = clock.now();
    type("abc", 300ms); // keys at 0, 0.3 and 0.6 s; the clock ends at 0.9 s
    EXPECT_TRUE(pane->hasUnsavedChanges());
    clock.advance(699ms);
    EXPECT_TRUE(profiles.notes().isEmpty());
    clock.advance(1ms);
    ASSERT_EQ(profiles.notes().size(), 1);
    const Note saved = profiles.notes().first();
    EXPECT_EQ(saved.content, "abc");
    EXPECT_EQ(saved.title, "abc");
    EXPECT_EQ(saved.updatedAt.microsSinceEpoch() - start.microsSinceEpoch(), 1'600'000);
    EXPECT_EQ(saved.linkedVerses, QList<VerseReference>{kGen1_1});
    EXPECT_FALSE(saved.ink.has_value());
    EXPECT_EQ(pane->note(), saved);
    EXPECT_FALSE(pane->hasUnsavedChanges());

    clock.advance(5s);
    EXPECT_EQ(savedNotes(), 1);
}

// Caret moves, a selection and a click change nothing, so after 3 s nothing is flagged and the
// stored note is unchanged.
TEST_F(NoteCompanionTest, MovingTheCaretOrSelectingSavesNothing)
{
    const Note note = storedOnce("Psalm 23\nThe Lord is my shepherd");
    openPane(note);
    field()->setFocus();
    QTest::keyClick(field(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(field(), Qt::Key_Down);
    QTest::keyClick(field(), Qt::Key_End, Qt::ShiftModifier);
    QTest::mouseClick(field()->viewport(), Qt::LeftButton, {}, QPoint(40, 20));
    clock.advance(3s);
    EXPECT_FALSE(pane->hasUnsavedChanges());
    EXPECT_EQ(savedNotes(), 0);
    EXPECT_EQ(storedNote(note.id), note);
}

// Within the second after the last key, each of these saves at once, and only once.
TEST_F(NoteCompanionTest, ClosingLeavingOrQuittingWithinTheSecondSavesAtOnce)
{
    // Each row types " and more" at 50 ms per key, staying within the second, and then acts. The
    // store must hold the new text right after the act, and three more seconds must add no second
    // save. The note is deleted afterwards, so the next row starts from a fresh one.
    struct Row {
        const char *name;
        std::function<void()> act;
    };
    const Row rows[] = {
        {"the reader closes the pane", [this] { pane->persist(); }},
        {"the app leaves the foreground", [] { leaveForeground(); }},
        {"the app quits", [] { quitApplication(); }},
        {"the reader goes away", [this] {
             // Nulled as well, so the pointer does not dangle for later use.
             delete pane;
             pane = nullptr;
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Note note = storedOnce("Draft");
        openPane(note);
        type(" and more", 50ms);
        EXPECT_EQ(storedNote(note.id)->content, "Draft");
        row.act();
        EXPECT_EQ(storedNote(note.id)->content, "Draft and more");
        clock.advance(3s);
        EXPECT_EQ(savedNotes(), 1);
        runTask(profiles.deleteNote(note.id));
    }
}

// With no edits, leaving the foreground writes nothing.
TEST_F(NoteCompanionTest, NothingUnsavedMeansNothingSavedWhenTheAppLeavesTheForeground)
{
    const Note note = storedOnce("Kept as is");
    openPane(note);
    leaveForeground();
    EXPECT_EQ(savedNotes(), 0);
}

// Whitespace alone never creates a note, whether by the timer, by persist or by deleting the pane.
TEST_F(NoteCompanionTest, ABlankNewNoteIsNeverSaved)
{
    openPane();
    type("  \n \t", 100ms);
    clock.advance(2s);
    pane->persist();
    delete pane;
    pane = nullptr;
    EXPECT_TRUE(profiles.notes().isEmpty());
    EXPECT_EQ(savedNotes(), 0);
}

// A stroke on an empty new note saves it with the chapter title "Genesis 1" as both content and
// title, no spans, Genesis 1:1 linked and one stroke in "page" space. Undo then drops the ink and
// keeps the title.
TEST_F(NoteCompanionTest, OneStrokeSavesTheChapterTitleWithVerseOneLinked)
{
    openPane();
    field()->setFocus();
    click("note-pen");
    EXPECT_EQ(pane->tool(), NoteTool::pen);
    EXPECT_FALSE(field()->hasFocus()) << "drawing takes the keyboard away";
    drawStroke({40, 60}, {240, 90});
    clock.advance(1s);
    ASSERT_EQ(profiles.notes().size(), 1);
    const Note saved = profiles.notes().first();
    EXPECT_EQ(saved.content, "Genesis 1");
    EXPECT_EQ(saved.title, "Genesis 1");
    EXPECT_TRUE(saved.spans.isEmpty());
    EXPECT_EQ(saved.linkedVerses, QList<VerseReference>{kGen1_1});
    ASSERT_TRUE(saved.ink.has_value());
    EXPECT_EQ(saved.ink->strokes.size(), 1);
    EXPECT_EQ(saved.ink->space, "page");

    // Undo takes the stroke away; the note keeps its title and loses its ink.
    click("note-undo-ink");
    clock.advance(1s);
    EXPECT_FALSE(storedNote(saved.id)->ink.has_value());
    EXPECT_EQ(storedNote(saved.id)->content, "Genesis 1");
}

// The styles of an erased text must not land on the chapter title that stands in for it.
TEST_F(NoteCompanionTest, ErasedTextBecomesTheChapterTitleWithoutStyles)
{
    // A span over all five letters is stored first. Select-all then Delete empties the text, and
    // the save falls back to the chapter title with that span dropped.
    Note note = storedOnce("Hello");
    note = note.copyWith("Hello", "Hello", {NoteSpan{0, 5, true, 0xFFB00020, std::nullopt}});
    runTask(profiles.updateNote(note));
    openPane(note);
    field()->setFocus();
    QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field(), Qt::Key_Delete);
    clock.advance(1s);
    const Note saved = *storedNote(note.id);
    EXPECT_EQ(saved.content, "Genesis 1");
    EXPECT_EQ(saved.title, "Genesis 1");
    EXPECT_TRUE(saved.spans.isEmpty());
}

// Underlining the selected "Grace" is saved, in the same save as the text, as one span over 0 to 5
// with the underline flag set.
TEST_F(NoteCompanionTest, StylesAndTextAreSavedTogether)
{
    openPane();
    type("Grace");
    QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
    click("note-underline");
    clock.advance(1s);
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().spans, (QList<NoteSpan>{NoteSpan{0, 5, true, std::nullopt, std::nullopt}}));
    EXPECT_TRUE(pane->findChild<QToolButton *>("note-underline")->isChecked());
}

// insertBlock puts a verse block on lines of its own after the caret, or after the selection's
// end. With "one two" and 0..3 selected, the block goes after "one" and the caret lands before "
// two", at expected length − 4. A caret past the end is clamped to it, and one that was never
// placed counts as the end.
TEST_F(NoteCompanionTest, VersesGoOnLinesOfTheirOwnAfterTheCaret)
{
    struct Row {
        const char *name;
        QString text;
        std::optional<TextSelection> selection; // none: the caret was never placed
        QString expected;
        QString afterCaret; // the caret ends just before this
    };
    const QString block = "1 In the beginning\n— Genesis 1:1";
    const Row rows[] = {
        {"at the end, no line break", "My notes", std::nullopt, "My notes\n" + block + "\n", ""},
        {"into empty text", "", std::nullopt, block + "\n", ""},
        {"after a line break", "My notes\n", TextSelection::collapsed(9), "My notes\n" + block + "\n", ""},
        {"after a selection, which stays", "one two", TextSelection{0, 3}, "one\n" + block + "\n two", " two"},
        {"a caret past the end counts as the end", "ab", TextSelection::collapsed(7), "ab\n" + block + "\n", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The empty-text row opens a new, unstored note.
        openPane(row.text.isEmpty() ? std::nullopt : std::optional<Note>(storedOnce(row.text)));
        if (row.selection)
            pane->controller()->setSelection(*row.selection);
        pane->insertBlock(block, kGen1_1);
        EXPECT_EQ(pane->controller()->text(), row.expected);
        // The caret is the expected text's length minus the text that must follow it.
        const int caret = int(row.expected.size() - row.afterCaret.size());
        EXPECT_EQ(pane->controller()->selection(), TextSelection::collapsed(caret));
        EXPECT_EQ(field()->textCursor().position(), caret);
        // One edit: one undo takes the whole block away.
        field()->undo();
        EXPECT_EQ(pane->controller()->text(), row.text);
    }
}

// Inserting Genesis 1:3 twice puts its text in twice but links it once. Nothing is saved until a
// second later, and the link stays 1:3 alone, without the default 1:1.
TEST_F(NoteCompanionTest, TheSameVerseTwiceIsLinkedOnceAndSavedASecondLater)
{
    openPane();
    pane->insertBlock("3 Let there be light", kGen1_3);
    pane->insertBlock("3 Let there be light", kGen1_3);
    EXPECT_EQ(pane->controller()->text(), "3 Let there be light\n3 Let there be light\n");
    EXPECT_EQ(pane->linkedVerses(), QList<VerseReference>{kGen1_3});
    EXPECT_TRUE(pane->findChild<QPushButton *>("note-linked-0"));
    EXPECT_FALSE(pane->findChild<QPushButton *>("note-linked-1"));
    EXPECT_TRUE(profiles.notes().isEmpty());
    clock.advance(1s);
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().linkedVerses, QList<VerseReference>{kGen1_3}); // not verse 1
}

// The typing style also covers inserted text. "Notes" ends at 5, and "\n" plus the 18-character
// verse plus "\n" ends at 25, so the span is 5..25.
TEST_F(NoteCompanionTest, InsertedTextTakesAnUnderliningTypingStyle)
{
    openPane();
    type("Notes");
    click("note-underline"); // no selection: underlined typing
    pane->insertBlock("1 In the beginning", kGen1_1);
    EXPECT_EQ(pane->controller()->spans(), (QList<NoteSpan>{NoteSpan{5, 25, true, std::nullopt, std::nullopt}}));
}

// Another screen (the full editor, a sync) changed the note while the pane was open: the
// pane's save keeps what it does not edit.
TEST_F(NoteCompanionTest, ASaveKeepsPhotosAndLinksAddedElsewhere)
{
    // Another update, made while the pane is open, adds a photo and links 1:1 and John 3:16. The
    // pane's save keeps both, appends 1:3 after them and updates its chips to match.
    const Note note = storedOnce("Shepherd");
    openPane(note);
    const NotePhoto photo{"1714550000000000", 0.1, 0.2, 0.5, 0.4, "iVBORw0KGgo="};
    runTask(profiles.updateNote(
        note.copyWith(note.title, note.content, note.spans, std::nullopt, QList<VerseReference>{kGen1_1, kJhn3_16},
                      QList<NotePhoto>{photo})));
    pane->insertBlock("3 Let there be light", kGen1_3);
    type("!");
    clock.advance(1s);
    const Note saved = *storedNote(note.id);
    EXPECT_EQ(saved.content, "Shepherd\n3 Let there be light\n!");
    EXPECT_EQ(saved.photos, QList<NotePhoto>{photo});
    EXPECT_EQ(saved.linkedVerses, (QList<VerseReference>{kGen1_1, kJhn3_16, kGen1_3}));
    EXPECT_EQ(pane->linkedVerses(), saved.linkedVerses);
    EXPECT_EQ(pane->findChild<QPushButton *>("note-linked-1")->text(), "John 3:16");
}

// After a deletion elsewhere, the timer, persist and the pane's deletion bring nothing back. The
// deleted list holds one entry with the note's id.
TEST_F(NoteCompanionTest, ANoteDeletedElsewhereStaysDeleted)
{
    const Note note = storedOnce("Gone soon");
    openPane(note);
    type(" typed");
    runTask(profiles.deleteNote(note.id));
    clock.advance(1s);
    pane->persist();
    delete pane;
    pane = nullptr;
    EXPECT_TRUE(profiles.notes().isEmpty());
    ASSERT_EQ(profiles.activeData()->deletedItems.size(), 1);
    EXPECT_EQ(profiles.activeData()->deletedItems.first().itemId, note.id);
}

// While the size limit lives, the save fails. The message shows, the pane keeps its unsaved flag
// and the in-memory store already has the text. Once the limit's scope ends, the next change saves
// and hides the message, and rereading the folder proves the write reached the disk.
TEST_F(NoteCompanionTest, AFailedSaveSaysWhyAndTheNextChangeSavesAgain)
{
    const Note note = storedOnce("Safe");
    openPane(note);
    auto *message = pane->findChild<QLabel *>("note-save-failed");
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isVisible());
    {
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        type(" words");
        clock.advance(1s);
        settle();
    }
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().startsWith("Not saved yet: Could not save preferences to ")) << message->text().toStdString();
    EXPECT_TRUE(message->text().contains("The note stays here"));
    EXPECT_TRUE(pane->hasUnsavedChanges()) << "closing the pane tries again";
    EXPECT_EQ(storedNote(note.id)->content, "Safe words"); // kept in memory meanwhile

    type(".");
    clock.advance(1s);
    settle();
    EXPECT_FALSE(message->isVisible());
    EXPECT_FALSE(pane->hasUnsavedChanges());
    ProfileService reread(dir.path(), &bible);
    runTask(reread.initialize());
    ASSERT_EQ(reread.notes().size(), 1);
    EXPECT_EQ(reread.notes().first().content, "Safe words.");
}

// Chips show each linked verse's reference, and clicking one opens that verse. A new note shows no
// chip row, and the photo button stays hidden.
TEST_F(NoteCompanionTest, LinkedVersesShowAsChipsThatOpenTheirVerse)
{
    openPane(storedOnce("Two verses", {kGen1_3, kJhn3_16}));
    EXPECT_TRUE(pane->findChild<LinkedVerseChips *>("note-linked")->isVisible());
    auto *first = pane->findChild<QPushButton *>("note-linked-0");
    auto *second = pane->findChild<QPushButton *>("note-linked-1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->text(), "Genesis 1:3");
    EXPECT_EQ(second->text(), "John 3:16");
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(opened, QList<VerseReference>{kJhn3_16});

    // A note without links has no row at all.
    openPane();
    EXPECT_FALSE(pane->findChild<LinkedVerseChips *>("note-linked")->isVisible());
    // The pane has no photo button: it shows none of the note's photos.
    EXPECT_FALSE(pane->findChild<QToolButton *>("note-photo")->isVisible());
}

// A keyboard hides the links and shrinks the bar from 48 to 40. Below 180 high with a keyboard,
// the bar hides entirely; without a keyboard it stays at 48 even 150 high.
TEST_F(NoteCompanionTest, AKeyboardHidesTheLinksAndCompactsOrHidesTheToolBar)
{
    struct Row {
        const char *name;
        bool keyboard;
        int height;
        bool links;
        bool toolBar;
        int toolBarHeight;
    };
    const Row rows[] = {
        {"no keyboard", false, 400, true, true, 48},
        {"keyboard, a tall pane", true, 400, false, true, 40},
        {"keyboard, 180 high", true, 180, false, true, 40},
        {"keyboard, 179 high", true, 179, false, false, 0},
        {"no keyboard, a low pane", false, 150, true, true, 48},
    };
    openPane(storedOnce("Linked", {kGen1_1}));
    // Out of the layout, setGeometry alone decides the pane's size.
    window->layout()->removeWidget(pane);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The keyboard counts as 280 high when shown.
        KeyboardScope::provide(window, {row.keyboard, row.keyboard ? 280.0 : 0.0});
        pane->setGeometry(0, 0, 500, row.height);
        drainEvents();
        EXPECT_EQ(pane->findChild<LinkedVerseChips *>("note-linked")->isVisible(), row.links);
        auto *bar = pane->findChild<NoteFormatBar *>("note-toolbar");
        EXPECT_EQ(bar->isVisible(), row.toolBar);
        if (row.toolBar) {
            EXPECT_EQ(bar->height(), row.toolBarHeight);
        }
    }
}

// Picking the colour from the style menu puts it on the selected 0..3 as an unflagged coloured
// span, and makes it the ink colour of both the pane and its page.
TEST_F(NoteCompanionTest, APickedColourColoursTheSelectionAndBecomesTheInkColour)
{
    openPane();
    type("Red");
    QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
    click("note-style");
    drainEvents();
    auto *red = find<QWidget>("note-color-ffb00020");
    ASSERT_TRUE(red);
    QTest::mouseClick(red, Qt::LeftButton);
    drainEvents();
    EXPECT_EQ(pane->inkColor(), 0xFFB00020);
    EXPECT_EQ(pane->page()->inkColor(), 0xFFB00020);
    clock.advance(1s);
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().spans, (QList<NoteSpan>{NoteSpan{0, 3, false, 0xFFB00020, std::nullopt}}));
}
