// The note editor: what each way of leaving or saving writes, photos, copying and sharing,
// showing the note with the Bible, deleting, and the two ways a save must not lose what
// happened elsewhere (links made beside the reader, a quit).

#include "app/models/note_text.h"
#include "app/models/reading_position.h"
#include "app/platform/private_file.h"
#include "app/screens/notes/note_ink_png.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/widgets/kit/modal_overlay.h"
#include "tests/app/screens/notes/notes_fixture.h"
#include "tests/support/fake_image_picker.h"
#include "tests/support/recording_share_sheet.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QToolButton>

using namespace ostrel;
using namespace ostrel::test;
using namespace std::chrono_literals;

namespace {

enum class Ink { none, empty, stroke };
enum class Leave { save, back, bible };
enum class Outcome { added, updated, message, nothing };

struct SaveCase {
    const char *name;
    bool existing;
    QString text; // typed into a new note; the whole text of an existing one
    Ink ink;
    int photos;
    Leave leave;
    Outcome outcome;
};

class NoteEditorTest : public NotesTest {
protected:
    // A file of `size` bytes in the test's folder.
    QString photoFile(const QString &name, qsizetype size)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'p'));
        return path;
    }

    void addPhoto(const QString &path)
    {
        picker.answer = path;
        click("note-photo");
        ASSERT_TRUE(waitUntil([this] { return picker.asked > 0; }));
        drainEvents(20);
        picker.asked = 0;
    }

    FakeImagePicker picker;
};

Handwriting inkWithStroke(double y = 0.3)
{
    InkStroke stroke;
    stroke.points = {{0.1, y, 0.5}, {0.4, y + 0.01, 0.5}};
    return {{stroke}, QStringLiteral("page")};
}

Handwriting inkWithoutPoints()
{
    return {{InkStroke{}}, QStringLiteral("page")};
}

} // namespace

class NoteEditorSaveTable : public NoteEditorTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(NoteEditorSaveTable, WritesWhatTheWayOfLeavingSays)
{
    const SaveCase &row = GetParam();
    std::optional<Note> original;
    if (row.existing) {
        // A blank note without a title, so that the sheet is blank too.
        Note note = Note::create(row.text, row.text.trimmed().isEmpty() ? QString() : firstLineTitle(row.text));
        if (row.ink == Ink::stroke)
            note.ink = inkWithStroke();
        else if (row.ink == Ink::empty)
            note.ink = inkWithoutPoints();
        original = addStored(note);
    }
    clock.advance(5s);
    openEditor(original);
    if (!row.existing) {
        if (!row.text.isEmpty())
            type(row.text);
        if (row.ink == Ink::stroke) {
            drawStroke({40, 120}, {300, 140});
        } else if (row.ink == Ink::empty) {
            drawStroke({40, 120}, {300, 140});
            click("note-undo-ink"); // drawn and taken back: the page has no ink
        }
    } else {
        // A caret move alone marks the note changed.
        field()->setFocus();
        QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
    }
    for (int i = 0; i < row.photos; ++i)
        addPhoto(photoFile(QStringLiteral("p%1.png").arg(i), 1000));
    const qsizetype before = profiles.notes().size();

    switch (row.leave) {
    case Leave::save:
        click("note-save");
        break;
    case Leave::back:
        click("app-bar-back");
        break;
    case Leave::bible:
        click("noteBibleToggle");
        break;
    }
    settle();

    const QList<Note> after = profiles.notes();
    const bool messaged = snackText() == "Write something or draw on the page.";
    switch (row.outcome) {
    case Outcome::added: {
        ASSERT_EQ(after.size(), before + 1);
        const Note &added = after.last();
        EXPECT_EQ(added.content, row.text);
        EXPECT_EQ(added.title, firstLineTitle(row.text));
        EXPECT_EQ(added.hasHandwriting(), row.ink == Ink::stroke);
        EXPECT_EQ(added.ink.has_value(), row.ink == Ink::stroke) << "empty ink is stored as none";
        EXPECT_EQ(added.photos.size(), row.photos);
        EXPECT_FALSE(added.linkedVerses.has_value());
        EXPECT_FALSE(messaged);
        break;
    }
    case Outcome::updated: {
        ASSERT_EQ(after.size(), before);
        const std::optional<Note> now = stored(original->id);
        ASSERT_TRUE(now);
        EXPECT_TRUE(now->updatedAt.isAfter(original->updatedAt));
        EXPECT_EQ(now->createdAt, original->createdAt);
        EXPECT_EQ(now->hasHandwriting(), row.ink == Ink::stroke);
        EXPECT_EQ(now->ink.has_value(), row.ink == Ink::stroke) << "empty ink is stored as none";
        EXPECT_FALSE(messaged);
        break;
    }
    case Outcome::message:
        EXPECT_EQ(after, before == 0 ? QList<Note>{} : QList<Note>{*original});
        EXPECT_TRUE(messaged);
        EXPECT_EQ(editor() != nullptr, true) << "the editor stays";
        break;
    case Outcome::nothing:
        EXPECT_EQ(after.size(), before);
        if (original) {
            EXPECT_EQ(*stored(original->id), *original);
        }
        EXPECT_TRUE(snackText().isEmpty());
        break;
    }
    if (row.leave == Leave::bible) {
        auto *reader = qobject_cast<ReaderScreen *>(stack->top());
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->session()->inputs().noteOpen);
    } else if (row.outcome != Outcome::message) {
        EXPECT_EQ(stack->depth(), 1) << "the editor closed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoteEditorSaveTable,
    ::testing::Values(
        SaveCase{"NewTextSaved", false, "Hello", Ink::none, 0, Leave::save, Outcome::added},
        SaveCase{"NewNothingSaved", false, "", Ink::none, 0, Leave::save, Outcome::message},
        SaveCase{"NewSpacesSaved", false, "   ", Ink::none, 0, Leave::save, Outcome::message},
        SaveCase{"NewSpacesLeftBack", false, "   ", Ink::none, 0, Leave::back, Outcome::nothing},
        SaveCase{"NewUntouchedLeftBack", false, "", Ink::none, 0, Leave::back, Outcome::nothing},
        SaveCase{"NewInkOnlySaved", false, "", Ink::stroke, 0, Leave::save, Outcome::added},
        SaveCase{"NewErasedInkSaved", false, "", Ink::empty, 0, Leave::save, Outcome::message},
        SaveCase{"NewErasedInkLeftBack", false, "", Ink::empty, 0, Leave::back, Outcome::nothing},
        SaveCase{"NewPhotoOnlySaved", false, "", Ink::none, 1, Leave::save, Outcome::added},
        SaveCase{"NewPhotoOnlyLeftBack", false, "  ", Ink::none, 1, Leave::back, Outcome::added},
        SaveCase{"NewTextLeftBack", false, "Hello", Ink::none, 0, Leave::back, Outcome::added},
        SaveCase{"NewEmptyShownWithTheBible", false, "", Ink::none, 0, Leave::bible, Outcome::added},
        SaveCase{"NewTextAndInkShownWithTheBible", false, "Hi", Ink::stroke, 1, Leave::bible, Outcome::added},
        SaveCase{"ExistingSaved", true, "Old words", Ink::none, 0, Leave::save, Outcome::updated},
        SaveCase{"ExistingCaretMovedLeftBack", true, "Old words", Ink::none, 0, Leave::back, Outcome::updated},
        SaveCase{"ExistingWithInkSaved", true, "", Ink::stroke, 0, Leave::save, Outcome::updated},
        SaveCase{"ExistingWithInkWithoutPointsSaved", true, "Text", Ink::empty, 0, Leave::save, Outcome::updated},
        SaveCase{"ExistingBlankSaved", true, "  ", Ink::empty, 0, Leave::save, Outcome::message},
        SaveCase{"ExistingBlankLeftBack", true, "", Ink::none, 0, Leave::back, Outcome::nothing},
        SaveCase{"ExistingBlankWithPhotoLeftBack", true, "", Ink::none, 1, Leave::back, Outcome::updated},
        SaveCase{"ExistingShownWithTheBible", true, "Old words", Ink::none, 0, Leave::bible, Outcome::updated}),
    [](const ::testing::TestParamInfo<SaveCase> &info) { return std::string(info.param.name); });

TEST_F(NoteEditorTest, TheCreatedNoteIsUpdatedNeverAddedAgain)
{
    openEditor();
    EXPECT_EQ(editor()->appBar()->title(), "New note");
    type("First");
    editor()->saveNote(false);
    settle();
    ASSERT_EQ(profiles.notes().size(), 1);
    const Note first = profiles.notes().first();
    EXPECT_FALSE(key("note-delete")) << "no delete for a new note, also after its first save";
    EXPECT_EQ(editor()->appBar()->title(), "New note") << "the title follows the input only";

    type(" and second");
    clock.advance(1s);
    click("note-save");
    settle();
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().id, first.id);
    EXPECT_EQ(profiles.notes().first().content, "First and second");
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(NoteEditorTest, ErasingAllInkRemovesItFromTheNote)
{
    Note note = Note::create("Words", "Words");
    note.ink = inkWithStroke();
    addStored(note);
    openEditor(note);
    click("note-undo-ink");
    click("note-save");
    settle();
    EXPECT_FALSE(stored(note.id)->ink.has_value());
}

TEST_F(NoteEditorTest, PhotosStackDownThePageAndLargeOnesAreRefused)
{
    openEditor();
    addPhoto(photoFile("exact.jpg", 120000));
    ASSERT_EQ(editor()->session()->photos().size(), 1);
    EXPECT_TRUE(snackText().isEmpty());

    addPhoto(photoFile("over.jpg", 120001));
    EXPECT_EQ(editor()->session()->photos().size(), 1);
    EXPECT_EQ(snackText(), "That photo is too large");

    clock.advance(1s);
    addPhoto(photoFile("second.png", 10));
    clock.advance(1s);
    addPhoto(photoFile("third.png", 10));
    const QList<NotePhoto> photos = editor()->session()->photos();
    ASSERT_EQ(photos.size(), 3);
    EXPECT_DOUBLE_EQ(photos[0].y, 0.25);
    EXPECT_DOUBLE_EQ(photos[1].y, 0.80);
    EXPECT_DOUBLE_EQ(photos[2].y, 1.35);
    for (const NotePhoto &photo : photos) {
        EXPECT_DOUBLE_EQ(photo.x, 0.08);
        EXPECT_DOUBLE_EQ(photo.width, 0.7);
        EXPECT_DOUBLE_EQ(photo.height, 0.5);
    }
    EXPECT_EQ(photos[2].id, QString::number(clock.nowMicros()));
    EXPECT_EQ(QByteArray::fromBase64(photos[2].dataBase64.toLatin1()), QByteArray(10, 'p')) << "the file as it is";
    EXPECT_EQ(editor()->page()->photos(), photos) << "the page shows them";
    EXPECT_TRUE(editor()->session()->isDirty());

    // Nothing chosen: nothing happens.
    picker.answer = std::nullopt;
    click("note-photo");
    ASSERT_TRUE(waitUntil([this] { return picker.asked > 0; }));
    drainEvents(20);
    EXPECT_EQ(editor()->session()->photos().size(), 3);

    addPhoto(dir.filePath("missing.png"));
    EXPECT_EQ(editor()->session()->photos().size(), 3);
    EXPECT_EQ(snackText(), "That photo could not be read");
}

TEST_F(NoteEditorTest, CopyGivesTheSheetText)
{
    const struct {
        const char *name;
        QString text;
        bool ink;
        QString copied;
    } rows[] = {
        {"text", "  Psalm 23\nThe Lord  ", false, "Psalm 23\nThe Lord"},
        {"ink only", "", true, "Handwriting"},
        {"spaces and ink", "   ", true, "Handwriting"},
        {"neither", " ", false, "Notes"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Note note = Note::create(row.text, "");
        if (row.ink)
            note.ink = inkWithStroke();
        openEditor(note);
        QGuiApplication::clipboard()->clear();
        click("note-copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), row.copied);
        EXPECT_EQ(snackText(), "Note copied");
        EXPECT_TRUE(profiles.notes().isEmpty()) << "copying does not save";
    }
}

TEST_F(NoteEditorTest, ShareHandsTheTextAndTheInkImage)
{
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    RecordingShareSheet sheet;
    Note note = Note::create("Shared words", "Shared words");
    note.ink = inkWithStroke(0.5);
    note.photos = {NotePhoto{"1", 0.08, 0.25, 0.7, 0.5, "cGhvdG8="}};
    openEditor(note);

    click("note-share");
    ASSERT_EQ(sheet.shared.size(), 1);
    EXPECT_EQ(sheet.shared[0].text, "Shared words");
    ASSERT_EQ(sheet.shared[0].files.size(), 1) << "the ink, never the photos";
    EXPECT_TRUE(sheet.shared[0].files[0].path.endsWith("/note-ink.png"));
    EXPECT_TRUE(sheet.shared[0].files[0].path.startsWith(cache.path()));
    EXPECT_EQ(sheet.shared[0].files[0].mimeType, "image/png");
    const QImage image = QImage::fromData(sheet.shared[0].contents[0], "PNG");
    EXPECT_EQ(image.size(), QSize(360, 208)); // 0.51 x 360 + 24, rounded up
    EXPECT_EQ(QFileInfo(sheet.shared[0].files[0].path).absolutePath(), privateShareFolder());
    EXPECT_TRUE(snackText().isEmpty());
    EXPECT_TRUE(profiles.notes().isEmpty()) << "sharing does not save";

    // Without a mail program the text is copied and the user is told.
    sheet.way = ShareResult::Way::copied;
    click("note-share");
    EXPECT_EQ(snackText(), "No mail program to share with: the note was copied and the folder with its handwriting "
                           "image opened");
    qunsetenv("XDG_CACHE_HOME");
}

TEST_F(NoteEditorTest, ShareWithoutInkSendsTheTextAlone)
{
    RecordingShareSheet sheet;
    sheet.way = ShareResult::Way::copied;
    openEditor(Note::create("Only words", "Only words"));
    click("note-share");
    ASSERT_EQ(sheet.shared.size(), 1);
    EXPECT_TRUE(sheet.shared[0].files.isEmpty());
    EXPECT_EQ(snackText(), "No mail program to share with: the note was copied");
}

TEST(NoteInkPng, SizeAndColours)
{
    const struct {
        const char *name;
        QString space;
        double lowestY;
        int height;
    } rows[] = {
        {"page space", "page", 0.5, 204},        // 0.5 x 360 + 24
        {"pad space", "pad", 1.0, 244},          // 1 x 220 + 24
        {"short ink", "page", 0.1, 120},         // 36 + 24 is under the least height
        {"rounded up", "page", 0.5003, 205},     // 204.108
        {"pad space rounded up", "pad", 0.5, 134}, // 110 + 24
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        InkStroke stroke;
        stroke.points = {{0.1, 0.05, 0.5}, {0.5, row.lowestY, 0.5}};
        const Handwriting ink{{stroke}, row.space};
        const QImage image = QImage::fromData(noteInkPng(ink), "PNG");
        EXPECT_EQ(image.width(), 360);
        EXPECT_EQ(image.height(), row.height);
        EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
    }

    // Colours as stored: alpha 0 drawn opaque (as the page shows it), the default ink dark
    // as it is, whatever the theme.
    const struct {
        const char *name;
        qint64 color;
        QColor expected;
    } colors[] = {
        {"alpha 0 red", 0x00FF0000, QColor(255, 0, 0)},
        {"opaque blue", 0xFF0000FF, QColor(0, 0, 255)},
        {"default ink with alpha 0", 0x002C2C2C, QColor(0x2C, 0x2C, 0x2C)},
    };
    for (const auto &row : colors) {
        SCOPED_TRACE(row.name);
        InkStroke stroke;
        stroke.colorValue = row.color;
        stroke.width = 8;
        stroke.points = {{0.1, 0.2, 0.5}, {0.9, 0.2, 0.5}};
        const QImage image = QImage::fromData(noteInkPng(Handwriting{{stroke}, "page"}), "PNG");
        EXPECT_EQ(image.pixelColor(180, 72), row.expected);
    }
}

TEST_F(NoteEditorTest, ShowTheBibleOpensTheReaderAtTheNotesPassage)
{
    const struct {
        const char *name;
        std::optional<QList<VerseReference>> linked; // none: a new note
        std::optional<ReadingPosition> lastPosition;
        QString book;
        int chapter;
    } rows[] = {
        {"linked verse", QList<VerseReference>{kJhn3_16, kGen1_1}, ReadingPosition::create("psa", 23), "jhn", 3},
        {"last position", std::nullopt, ReadingPosition::create("psa", 23), "psa", 23},
        {"linked verse of none, no position", QList<VerseReference>{}, std::nullopt, "gen", 1},
        {"nothing at all", std::nullopt, std::nullopt, "gen", 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.lastPosition)
            runTask(profiles.updateReadingPosition(*row.lastPosition));
        std::optional<Note> note;
        if (row.linked)
            note = addStored(Note::create("Study", "Study", {.linkedVerses = *row.linked}));
        openEditor(note);
        click("noteBibleToggle");
        auto *reader = qobject_cast<ReaderScreen *>(stack->top());
        ASSERT_TRUE(reader);
        EXPECT_EQ(stack->depth(), 2) << "the reader took the editor's place";
        EXPECT_EQ(reader->session()->inputs().bookId, row.book);
        EXPECT_EQ(reader->session()->inputs().chapter, row.chapter);
        EXPECT_TRUE(reader->session()->inputs().noteOpen);
        EXPECT_FALSE(reader->session()->inputs().isAdmin);
        ASSERT_TRUE(reader->session()->inputs().note);
        EXPECT_TRUE(stored(reader->session()->inputs().note->id)) << "the note it shows is stored";
        ASSERT_TRUE(waitUntil([reader] { return !reader->session()->isLoading(); }));

        // Back from the reader returns to the list.
        stack->maybePop();
        drainEvents();
        EXPECT_EQ(stack->top(), notes());
        settle();
        runTask(profiles.applyMergedData(ProfileData{}));
        settle();
    }
}

TEST_F(NoteEditorTest, DeleteAsksFirstAndTheNoteStaysGone)
{
    const Note note = addStored(Note::create("Doomed", "Doomed"));
    openEditor(note);
    EXPECT_EQ(editor()->appBar()->title(), "Edit note");
    type(" words"); // unsaved changes: the quiet save must not bring the note back

    click("note-delete");
    EXPECT_EQ(key<QLabel>("alert-dialog-body")->text(), "Delete this note?");
    click("note-delete-cancel");
    EXPECT_TRUE(stored(note.id));
    EXPECT_EQ(editor()->objectName(), "note-editor");

    click("note-delete");
    ModalOverlay *dialog = OverlayHost::of(window)->topModal();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4)); // beside the dialog
    drainEvents();
    EXPECT_FALSE(OverlayHost::of(window)->topModal());
    EXPECT_TRUE(stored(note.id));

    click("note-delete");
    click("note-delete-confirm");
    settle();
    EXPECT_FALSE(stored(note.id));
    EXPECT_EQ(stack->depth(), 1) << "the editor closed";
    clock.advance(2s);
    settle();
    EXPECT_FALSE(stored(note.id)) << "no resurrection";
    EXPECT_TRUE(!profiles.activeData()->deletedItems.isEmpty());
}

TEST_F(NoteEditorTest, ALinkMadeBesideTheReaderSurvivesAnEditorSave)
{
    const Note note = addStored(Note::create("Study", "Study", {.linkedVerses = QList<VerseReference>{kGen1_1}}));
    openEditor(note);
    type(" notes");

    // Meanwhile the pane in the Bible tab links another verse.
    Note linked = *stored(note.id);
    linked.linkedVerses->append(kPsa23_1);
    runTask(profiles.updateNote(linked));
    settle();

    click("note-save");
    settle();
    const std::optional<Note> now = stored(note.id);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->content, "Study notes");
    EXPECT_EQ(now->linkedVerses, (QList<VerseReference>{kGen1_1, kPsa23_1}));
}

TEST_F(NoteEditorTest, LeavingTheStackAnyWayKeepsTheTyping)
{
    openEditor();
    type("Kept");
    stack->popUntil(notes()); // not a back request: the guard is not asked
    flushDeletes();
    settle();
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().content, "Kept");
}

TEST_F(NoteEditorTest, TabLeavesTheNoteAndTypesNothing)
{
    openEditor();
    type("Hello");
    QTest::keyClick(field(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), field());
    EXPECT_EQ(field()->controller()->text(), "Hello");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), field());
    EXPECT_EQ(field()->controller()->text(), "Hello");
}
