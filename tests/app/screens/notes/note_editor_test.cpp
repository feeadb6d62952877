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

#include <QBuffer>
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

// Three kinds of handwriting for a row: no ink at all; ink that holds nothing to draw (drawn and
// undone in a new note, a stroke without points in a stored one); and one real stroke.
enum class Ink { none, empty, stroke };
// The three ways out of the editor, by the controls they press: the save button, the app bar's
// back button and the Bible toggle.
enum class Leave { save, back, bible };
// The result the table expects: a new note stored, the opened note rewritten, the blank-note snack
// with the store left as it was, or nothing stored and no snack at all.
enum class Outcome { added, updated, message, nothing };

// One row of the save table. `name` becomes the test's name through the lambda given to the
// instantiation, so each row needs its own name made only of letters and digits. `existing`
// decides whether a stored note is opened or the editor starts empty.
struct SaveCase {
    const char *name;
    bool existing;
    QString text; // typed into a new note; the whole text of an existing one
    Ink ink;
    // How many 1000-byte pictures are added through the fake picker before leaving, each from its
    // own file.
    int photos;
    Leave leave;
    Outcome outcome;
};

// Bitwise CRC-32 in the reflected form that PNG chunks carry. `0u - (crc & 1u)` is all ones when
// the low bit is set and zero otherwise, so the polynomial is XORed in only then, with no branch.
// The start value and the final inversion are both part of that standard.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A picture in the format, of a few colours so that it does not compress to nothing.
QByteArray encodedPicture(const char *format, QSize size = {24, 16})
{
    // Each channel follows x, y or x*y modulo 256, so neighbouring pixels differ. For example,
    // pixel (3, 2) becomes rgb(30, 30, 6).
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 10 % 256, y * 15 % 256, (x * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded into the byte array through the buffer. If no writer exists for the
    // format, the failure reports the format's name and the bytes stay empty.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// A real PNG of exactly `size` bytes: a small picture and a comment that makes up the rest.
QByteArray pngOfSize(qsizetype size)
{
    QByteArray png = encodedPicture("PNG");
    const QByteArray header = "Comment";
    // What is left for the comment text after the picture, the 12 bytes of chunk framing (length,
    // type, CRC) and the keyword with its null byte. For a 400-byte picture and a size of 1000:
    // 1000 - 400 - 12 - 7 - 1 = 580 text bytes, a chunk of 4 + 592 + 4 = 600 bytes, and 1000 in
    // all.
    const qsizetype textLength = size - png.size() - 12 - header.size() - 1;
    EXPECT_GE(textLength, 0) << size;
    // The max keeps the chunk well formed when the asked size is below the least possible one; the
    // expectation above has already reported that case.
    const QByteArray chunk = "tEXt" + header + '\0' + QByteArray(std::max<qsizetype>(textLength, 0), 'x');
    QByteArray framed;
    // The length field counts only the chunk's data, which is why the 4 type bytes are taken off.
    // The CRC is taken over the type and the data together.
    const quint32 length = quint32(chunk.size() - 4);
    const quint32 crc = crc32(chunk);
    // Writes the length as four bytes, most significant first, as PNG stores every number.
    for (const quint32 value : {length}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            framed.append(char((value >> shift) & 0xFF));
    }
    framed += chunk;
    for (int shift = 24; shift >= 0; shift -= 8)
        framed.append(char((crc >> shift) & 0xFF));
    // The last 12 bytes are the closing chunk (length, type and CRC, with no data). Putting the
    // text chunk in front of it keeps the file a valid PNG of exactly the asked size.
    png.insert(png.size() - 12, framed); // before the closing chunk
    return png;
}

// Fixture for the editor tests: NotesTest plus helpers that write files into the test's folder and
// feed them to the editor through a fake picker.
class NoteEditorTest : public NotesTest {
protected:
    // The file is written in full and closed when `file` goes out of scope, before the path is
    // handed on. A failed open is reported, but the path is still returned.
    QString fileWith(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A picture file of `size` bytes in the test's folder.
    QString photoFile(const QString &name, qsizetype size) { return fileWith(name, pngOfSize(size)); }

    // Chooses `path` through the photo button. It waits until the picker has been asked, then lets
    // queued events run so that the reading and any snack happen. Resetting `asked` afterwards
    // matters: without it, the next call's wait would pass at once.
    void addPhoto(const QString &path)
    {
        picker.answer = path;
        click("note-photo");
        ASSERT_TRUE(waitUntil([this] { return picker.asked > 0; }));
        drainEvents(20);
        picker.asked = 0;
    }

    // `answer` is what the next pick returns (a path, or nullopt for nothing chosen). `asked`
    // counts the picks since the last reset.
    FakeImagePicker picker;
};

// A single stroke of two points at height `y`, in the page space. The ink picture test shows that
// y is measured in page widths: 0.5 there gives 0.5 x 360 + 24 pixels.
Handwriting inkWithStroke(double y = 0.3)
{
    InkStroke stroke;
    stroke.points = {{0.1, y, 0.5}, {0.4, y + 0.01, 0.5}};
    return {{stroke}, QStringLiteral("page")};
}

// Handwriting that holds one stroke with no points. It is not absent, yet there is nothing to
// draw, and the table expects it to be stored as no ink.
Handwriting inkWithoutPoints()
{
    return {{InkStroke{}}, QStringLiteral("page")};
}

} // namespace

// The shared fixture, with one test instance per SaveCase row.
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
        // `original` keeps the note exactly as stored. The outcomes compare against it, so a row
        // that changes nothing must leave the stored note equal to it.
        original = addStored(note);
    }
    // Moving the clock on makes any rewrite carry a later updatedAt, which the updated outcome
    // checks with isAfter.
    clock.advance(5s);
    openEditor(original);
    if (!row.existing) {
        if (!row.text.isEmpty())
            type(row.text);
        if (row.ink == Ink::stroke) {
            drawStroke({40, 120}, {300, 140});
        } else if (row.ink == Ink::empty) {
            // The stroke exists for a moment and then is undone, so the page once had ink but ends
            // with none.
            drawStroke({40, 120}, {300, 140});
            click("note-undo-ink"); // drawn and taken back: the page has no ink
        }
    } else {
        // A caret move alone marks the note changed (the caret starts at the end).
        field()->setFocus();
        // Ctrl+Home moves the caret to the start of the text, a change that types no character.
        QTest::keyClick(field(), Qt::Key_Home, Qt::ControlModifier);
    }
    for (int i = 0; i < row.photos; ++i)
        addPhoto(photoFile(QStringLiteral("p%1.png").arg(i), 1000));
    // The count before leaving. Every outcome compares the store with it, so rows that open a
    // stored note count that note too.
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
    // Lets the save and the screen change finish before the store and the stack are read.
    settle();

    const QList<Note> after = profiles.notes();
    // The blank-note snack is matched by its exact English text, as provided to the window.
    const bool messaged = snackText() == "Write something or draw on the page.";
    switch (row.outcome) {
    case Outcome::added: {
        ASSERT_EQ(after.size(), before + 1);
        const Note &added = after.last();
        EXPECT_EQ(added.content, row.text);
        EXPECT_EQ(added.title, firstLineTitle(row.text));
        EXPECT_EQ(added.hasHandwriting(), row.ink == Ink::stroke);
        // A stroke without points must be stored as no ink at all, not as an empty value.
        EXPECT_EQ(added.ink.has_value(), row.ink == Ink::stroke) << "empty ink is stored as none";
        EXPECT_EQ(added.photos.size(), row.photos);
        EXPECT_FALSE(added.linkedVerses.has_value());
        EXPECT_FALSE(messaged);
        break;
    }
    case Outcome::updated: {
        // A rewrite keeps both the count and createdAt, and moves updatedAt past the five seconds
        // the clock advanced.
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
        // The store must be unchanged. It is empty when no note was opened; otherwise it holds
        // only the opened note, unchanged.
        EXPECT_EQ(after, before == 0 ? QList<Note>{} : QList<Note>{*original});
        EXPECT_TRUE(messaged);
        EXPECT_EQ(editor() != nullptr, true) << "the editor stays";
        break;
    case Outcome::nothing:
        EXPECT_EQ(after.size(), before);
        if (original) {
            // The stored note must be equal in every field, so even updatedAt must not move.
            EXPECT_EQ(*stored(original->id), *original);
        }
        EXPECT_TRUE(snackText().isEmpty());
        break;
    }
    // The reader replaced the editor and shows the note beside the text.
    if (row.leave == Leave::bible) {
        auto *reader = qobject_cast<ReaderScreen *>(stack->top());
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->session()->inputs().noteOpen);
    } else if (row.outcome != Outcome::message) {
        EXPECT_EQ(stack->depth(), 1) << "the editor closed";
    }
}

// Rows worth noting: spaces alone left by back store nothing and show no snack, but spaces with a
// photo store a note. A new untouched note sent to the Bible is still stored, since the reader
// shows a stored note. An existing blank note left by back changes nothing unless a photo was
// added.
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

// saveNote(false) stores the note yet keeps the editor open, since the test goes on typing into
// it. The second save must rewrite that same note, found by id, instead of adding another.
TEST_F(NoteEditorTest, TheCreatedNoteIsUpdatedNeverAddedAgain)
{
    openEditor();
    EXPECT_EQ(editor()->appBar()->title(), "New note");
    type("First");
    editor()->saveNote(false);
    settle();
    ASSERT_EQ(profiles.notes().size(), 1);
    const Note first = profiles.notes().first();
    // `key` gives null when no widget has that name, so the delete button must be missing even
    // once the note is stored.
    EXPECT_FALSE(key("note-delete")) << "no delete for a new note, also after its first save";
    EXPECT_EQ(editor()->appBar()->title(), "New note") << "the title follows the input only";

    type(" and second");
    // The second save happens a second later than the first.
    clock.advance(1s);
    click("note-save");
    settle();
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().id, first.id);
    EXPECT_EQ(profiles.notes().first().content, "First and second");
    EXPECT_EQ(stack->depth(), 1);
}

// Undoing the only stroke leaves nothing to draw, and saving must then clear the note's ink to
// none rather than keep an empty value.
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

// The size limit is inclusive: 120000 bytes is taken and 120001 is refused with a snack. Accepted
// photos are placed one under another.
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
    addPhoto(photoFile("second.png", 1000));
    clock.advance(1s);
    addPhoto(photoFile("third.png", 1000));
    const QList<NotePhoto> photos = editor()->session()->photos();
    ASSERT_EQ(photos.size(), 3);
    // Each photo sits 0.55 below the one before (0.25, 0.80, 1.35): its height of 0.5 plus a gap
    // of 0.05.
    EXPECT_DOUBLE_EQ(photos[0].y, 0.25);
    EXPECT_DOUBLE_EQ(photos[1].y, 0.80);
    EXPECT_DOUBLE_EQ(photos[2].y, 1.35);
    for (const NotePhoto &photo : photos) {
        EXPECT_DOUBLE_EQ(photo.x, 0.08);
        EXPECT_DOUBLE_EQ(photo.width, 0.7);
        EXPECT_DOUBLE_EQ(photo.height, 0.5);
    }
    // A photo's id is the clock's time in microseconds when it was added, so the clock is moved on
    // before each photo to keep the ids apart.
    EXPECT_EQ(photos[2].id, QString::number(clock.nowMicros()));
    // The stored data is the file's bytes in base64, not a re-encoded picture.
    EXPECT_EQ(QByteArray::fromBase64(photos[2].dataBase64.toLatin1()), pngOfSize(1000)) << "the file as it is";
    EXPECT_EQ(editor()->page()->photos(), photos) << "the page shows them";
    EXPECT_TRUE(editor()->session()->isDirty());

    // Nothing chosen: nothing happens.
    picker.answer = std::nullopt;
    click("note-photo");
    ASSERT_TRUE(waitUntil([this] { return picker.asked > 0; }));
    drainEvents(20);
    EXPECT_EQ(editor()->session()->photos().size(), 3);

    // A path with no file behind it gives the read-failure snack.
    addPhoto(dir.filePath("missing.png"));
    EXPECT_EQ(editor()->session()->photos().size(), 3);
    EXPECT_EQ(snackText(), "That photo could not be read");
}

// Only a picture the note page can draw is stored: anything else says so and stores nothing,
// whatever its name says.
TEST_F(NoteEditorTest, APhotoIsStoredOnlyWhenItDecodesAsAPicture)
{
    // A fixed seed makes these 4000 bytes the same on every run, and each byte is the top byte of
    // the generator's state.
    QByteArray noise;
    quint32 seed = 12345;
    for (int i = 0; i < 4000; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise.append(char(seed >> 24));
    }
    const QByteArray png = encodedPicture("PNG", {64, 64});
    // One black pixel.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000ffffff0000002c00000000010001000002024401003b");
    const QByteArray damagedGif = gif.left(gif.size() - 8); // its image data cut off
    QByteArray damagedBmp = encodedPicture("BMP");
    damagedBmp[28] = 7; // bits per pixel
    const struct {
        const char *name;
        QString file;
        QByteArray bytes;
        bool stored;
    } rows[] = {
        {"text", "psalm.png", "The Lord is my shepherd; I shall not want.\n", false},
        {"empty", "empty.jpg", "", false},
        {"svg", "shape.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="red"/></svg>)",
         false},
        {"random bytes", "noise.jpg", noise, false},
        {"truncated png", "cut.png", png.left(png.size() / 2), false},
        {"damaged gif", "broken.gif", damagedGif, false},
        {"damaged bmp", "broken.bmp", damagedBmp, false},
        {"png", "real.png", png, true},
        {"jpeg", "real.jpg", encodedPicture("JPEG"), true},
        {"gif", "real.gif", gif, true},
        {"png named jpg", "named.jpg", png, true},
    };
    openEditor();
    // Every row is tried in the same open editor, so the count before each row includes the
    // pictures from earlier rows.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const qsizetype before = editor()->session()->photos().size();
        clock.advance(1s); // each photo its own id
        addPhoto(fileWith(row.file, row.bytes));
        const QList<NotePhoto> photos = editor()->session()->photos();
        if (row.stored) {
            ASSERT_EQ(photos.size(), before + 1);
            EXPECT_EQ(QByteArray::fromBase64(photos.constLast().dataBase64.toLatin1()), row.bytes);
            // The page shows the new photo in a widget named after its id.
            EXPECT_FALSE(editor()->page()->findChild<QWidget *>("note-photo-" + photos.constLast().id)->isHidden());
        } else {
            EXPECT_EQ(photos.size(), before);
            EXPECT_EQ(snackText(), "That file is not a picture");
        }
    }
    // Only the four rows marked stored added a photo, so the saved note must carry exactly four.
    click("note-save");
    settle();
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().photos.size(), 4) << "only the pictures";
}

// Copy trims the text at both ends but keeps its inside. A blank text with ink copies
// "Handwriting", and with neither it copies "Notes".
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
        // Opened without storing, so the note store stays empty unless copying saved something.
        Note note = Note::create(row.text, "");
        if (row.ink)
            note.ink = inkWithStroke();
        openEditor(note);
        // Clearing first stops text left from an earlier row from passing the check.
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
    // Points the cache at a fresh folder so that the shared picture is written there and can be
    // found; the variable is unset at the end.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    RecordingShareSheet sheet;
    Note note = Note::create("Shared words", "Shared words");
    note.ink = inkWithStroke(0.5);
    // The note carries a photo, yet sharing must send only the ink picture.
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
    // The picture is written in the private share folder under the cache.
    EXPECT_EQ(QFileInfo(sheet.shared[0].files[0].path).absolutePath(), privateShareFolder());
    EXPECT_TRUE(snackText().isEmpty());
    EXPECT_TRUE(profiles.notes().isEmpty()) << "sharing does not save";

    // Without a mail program the text is copied and the user is told.
    sheet.way = ShareResult::Way::copied;
    click("note-share");
    EXPECT_EQ(snackText(), "No mail program to share with: the note was copied and the folder with its handwriting "
                           "image opened");
    // Nothing showed the folder (no program could open it): the message names the picture's
    // place instead of saying it opened.
    sheet.folderOpened = false;
    click("note-share");
    EXPECT_EQ(snackText(), "No mail program to share with: the note was copied. No program could open the folder; its "
                           "handwriting image is at " +
                               privateShareFolder() + "/note-ink.png");
    qunsetenv("XDG_CACHE_HOME");
}

// Without ink, no file is shared and the message leaves out the folder.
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

// The picture is 360 wide while the ink stays within the page. Its height is the lowest y times
// 360 (page space) or 220 (pad space) plus 24, rounded up, and never under 120. The corner shows
// the white background.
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
        // The first point stays near the top, so the second point's y sets the height.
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
        // The colour is stored as a 32-bit ARGB value; the expected pixels show that alpha is
        // ignored and the colour drawn opaque.
        stroke.colorValue = row.color;
        stroke.width = 8;
        stroke.points = {{0.1, 0.2, 0.5}, {0.9, 0.2, 0.5}};
        const QImage image = QImage::fromData(noteInkPng(Handwriting{{stroke}, "page"}), "PNG");
        // (180, 72) is the middle of the width at y 0.2 x 360 = 72, right on the 8-wide stroke.
        EXPECT_EQ(image.pixelColor(180, 72), row.expected);
    }

    // Ink drawn right of the page's width (in a wide view) is in the picture too.
    InkStroke wide;
    wide.width = 8;
    wide.points = {{0.5, 0.2, 0.5}, {1.5, 0.2, 0.5}};
    const QImage image = QImage::fromData(noteInkPng(Handwriting{{wide}, "page"}), "PNG");
    // The width grows with the rightmost point as well: 1.5 x 360 + 24 = 564.
    EXPECT_EQ(image.width(), 564); // 1.5 x 360 + 24
    EXPECT_NE(image.pixelColor(500, 72), QColor(Qt::white));
}

// The editor opened with no caret, so the first words typed were lost: it opens with the
// keyboard in the text, at its end, whichever way it was opened, and opening alone changes
// nothing of the note.
TEST_F(NoteEditorTest, OpensWithTheCaretInTheTextReadyForTyping)
{
    // The stored note for the existing case. The caret is expected at its end, so typing appends.
    const Note stored = addStored(Note::create("Kept words", "Kept words"));
    const struct {
        const char *name;
        std::optional<Note> note;
        bool byButton;
        QString after;
    } cases[] = {
        {"new, from the button", std::nullopt, true, "First words"},
        {"new", std::nullopt, false, "First words"},
        {"existing", stored, false, "Kept wordsFirst words"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the list, so the editor is opened freshly every time.
        openList();
        window->setFocus(); // the focus is nowhere on the stack
        if (c.byButton)
            click("notes-create");
        else
            notes()->showNoteEditor(c.note);
        drainEvents();
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), field());
        EXPECT_FALSE(editor()->session()->isDirty()) << "placing the caret is no change";
        // The typing goes to whatever widget has the focus, which shows that the keyboard really
        // lands in the field.
        QTest::keyClicks(QApplication::focusWidget(), "First words");
        drainEvents();
        EXPECT_EQ(editor()->session()->controller()->text(), c.after);
    }
}

// The reader opens at the note's first linked verse, else at the last reading position, else at
// Genesis 1. An empty list of links counts as none.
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
        // The position is set only for rows that have one. The reset at the end of each row clears
        // it for the rows that follow.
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
        EXPECT_FALSE(reader->session()->services().isAdmin);
        ASSERT_TRUE(reader->session()->inputs().note);
        // Even a note that was never typed in is stored before the reader opens.
        EXPECT_TRUE(stored(reader->session()->inputs().note->id)) << "the note it shows is stored";
        ASSERT_TRUE(waitUntil([reader] { return !reader->session()->isLoading(); }));

        // Back from the reader returns to the list.
        stack->maybePop();
        drainEvents();
        EXPECT_EQ(stack->top(), notes());
        settle();
        // Merging empty data clears the notes and the reading position, so each row starts from a
        // blank profile.
        runTask(profiles.applyMergedData(ProfileData{}));
        settle();
    }
}

TEST_F(NoteEditorTest, DeleteAsksFirstAndTheNoteStaysGone)
{
    const Note note = addStored(Note::create("Doomed", "Doomed"));
    openEditor(note);
    EXPECT_EQ(editor()->appBar()->title(), "Edit note");
    // Unsaved typing before the delete.
    type(" words"); // unsaved changes: the quiet save must not bring the note back

    click("note-delete");
    EXPECT_EQ(key<QLabel>("alert-dialog-body")->text(), "Delete this note?");
    click("note-delete-cancel");
    EXPECT_TRUE(stored(note.id));
    EXPECT_EQ(editor()->objectName(), "note-editor");

    click("note-delete");
    ModalOverlay *dialog = OverlayHost::of(window)->topModal();
    ASSERT_TRUE(dialog);
    // A click at the overlay's corner falls outside the dialog. It closes the dialog and keeps the
    // note.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4)); // beside the dialog
    drainEvents();
    EXPECT_FALSE(OverlayHost::of(window)->topModal());
    EXPECT_TRUE(stored(note.id));

    click("note-delete");
    click("note-delete-confirm");
    settle();
    EXPECT_FALSE(stored(note.id));
    EXPECT_EQ(stack->depth(), 1) << "the editor closed";
    // After the clock moves on and events settle, no pending save may write the note back. The
    // deletion is recorded among the profile's deleted items.
    clock.advance(2s);
    settle();
    EXPECT_FALSE(stored(note.id)) << "no resurrection";
    EXPECT_TRUE(!profiles.activeData()->deletedItems.isEmpty());
}

// The editor's save takes its text from the editor but keeps links that the store gained while the
// editor was open.
TEST_F(NoteEditorTest, ALinkMadeBesideTheReaderSurvivesAnEditorSave)
{
    const Note note = addStored(Note::create("Study", "Study", {.linkedVerses = QList<VerseReference>{kGen1_1}}));
    openEditor(note);
    type(" notes");

    // Meanwhile the pane in the Bible tab links another verse.
    Note linked = *stored(note.id);
    // Built beside the note: g++ 12 at -O2 takes an append through the optional for a read of
    // an uninitialised list (a false -Wmaybe-uninitialized).
    QList<VerseReference> verses = linked.linkedVerses.value_or(QList<VerseReference>{});
    verses.append(kPsa23_1);
    linked.linkedVerses = verses;
    // Stored as the Bible pane would store it, while the editor still holds its own copy with
    // unsaved typing.
    runTask(profiles.updateNote(linked));
    settle();

    click("note-save");
    settle();
    const std::optional<Note> now = stored(note.id);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->content, "Study notes");
    // Both links remain after the save: the one the note had and the one added meanwhile.
    EXPECT_EQ(now->linkedVerses, (QList<VerseReference>{kGen1_1, kPsa23_1}));
}

TEST_F(NoteEditorTest, LeavingTheStackAnyWayKeepsTheTyping)
{
    openEditor();
    type("Kept");
    // Popping past the editor tears it down without any back request, so the typing must be saved
    // on the way out.
    stack->popUntil(notes()); // not a back request: the guard is not asked
    // Runs the deferred deletions, so that the editor's teardown save happens before the store is
    // read.
    flushDeletes();
    settle();
    ASSERT_EQ(profiles.notes().size(), 1);
    EXPECT_EQ(profiles.notes().first().content, "Kept");
}

// Tab moves the focus out of the field instead of typing a tab, and Shift+Tab brings the focus
// back, with the text unchanged both times.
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
