// The note pane beside the reader: opening it on the chapter's note, adding verses to it, and
// what moves keep it or replace the reader.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/models/note_text_controller.h"
#include "app/screens/notes/note_editor_screen.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/note/note_text_field.h"
#include "app/widgets/passage/reader_passage_panel.h"
#include "app/widgets/reading/note_companion.h"
#include "app/widgets/reading/note_for_passage.h"
#include "app/widgets/reading/reading_workspace.h"

#include <QAbstractButton>
#include <QMouseEvent>

using namespace ostrel;
using namespace ostrel::test;

namespace {

Note linkedNote(const QString &content, QList<VerseReference> linked, const QString &updatedAt)
{
    return Note::create(content, content,
                        {.linkedVerses = std::move(linked), .updatedAt = Timestamp::parse(updatedAt)});
}

constexpr qint64 kRed = 0xFFB00020;

// Where a page shows red ink, on its canvas.
QRect redInk(NotePage *page)
{
    const QImage image = page->canvas()->grab().toImage();
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 120 && c.green() < 90 && c.blue() < 90)
                found = found.united(QRect(x, y, 1, 1));
        }
    }
    return found;
}

// A pen stroke across the page with the mouse, from `from` to `to` on its canvas.
void drawOn(NotePage *page, QPointF from, QPointF to)
{
    QWidget *viewport = page->textField()->viewport();
    const QPointF offset(viewport->mapTo(page->canvas(), QPoint()));
    auto send = [viewport, offset](QEvent::Type type, QPointF at) {
        const QPointF local = at - offset;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, viewport->mapTo(viewport->window(), local.toPoint()),
                          viewport->mapToGlobal(local), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, from);
    for (int i = 1; i <= 8; ++i)
        send(QEvent::MouseMove, from + (to - from) * (i / 8.0));
    send(QEvent::MouseButtonRelease, to);
}

} // namespace

class ReaderNoteTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // Genesis 1 has two notes: the later one links verse 20, the earlier its first verse.
        older = linkedNote("Older", {{"gen", 1, "1"}}, "2024-01-01T09:00:00");
        latest = linkedNote("Latest", {{"gen", 1, "20"}}, "2024-03-01T09:00:00");
        exodus = linkedNote("Exodus note", {{"exo", 3, "14"}}, "2024-02-01T09:00:00");
        for (const Note &note : {older, latest, exodus})
            runTask(profiles.addNote(note));
    }

    void settle()
    {
        ASSERT_TRUE(waitUntil([this] { return profiles.saveState().status != SaveState::Status::saving; }));
        drainEvents();
    }

    std::optional<Note> stored(const QString &id) const
    {
        for (const Note &note : profiles.notes()) {
            if (note.id == id)
                return note;
        }
        return std::nullopt;
    }

    NoteCompanion *pane() const { return reader() ? reader()->notePane() : nullptr; }
    QString paneText() const { return pane()->controller()->text(); }

    void typeInNote(const QString &text)
    {
        auto *field = pane()->findChild<NoteTextField *>("note-body");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        drainEvents();
    }

    Note older;
    Note latest;
    Note exodus;
};

TEST_F(ReaderNoteTest, AddToNoteOpensTheChaptersLatestNoteAndInsertsTheVerses)
{
    ReaderScreen *reader = open("gen", 1);
    tapVerse("5");
    tapVerse("3");
    click(key("verse-add-note"));
    ASSERT_TRUE(reader->noteOpen());
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->note()->id, latest.id);
    drainEvents(20); // the verses go in after the frame in which the pane first shows
    EXPECT_TRUE(paneText().endsWith("3 God said, \u201CLet there be light,\u201D and there was light.\n"
                                    "5 God called the light \u201Cday\u201D, and the darkness he called \u201Cnight\u201D. "
                                    "There was evening and there was morning, the first day.\n"
                                    "\u2014 Genesis 1:3-5\n"))
        << paneText().toStdString();
    EXPECT_TRUE(reader->selection()->numbers().isEmpty());
    // The smaller verse is linked.
    ASSERT_EQ(pane()->linkedVerses().size(), 2);
    EXPECT_EQ(pane()->linkedVerses().last(), VerseReference({"gen", 1, "3"}));

    // With the pane open the verses go into the note being written.
    tapVerse("31");
    click(key("verse-add-note"));
    drainEvents(20);
    EXPECT_TRUE(paneText().endsWith("\u2014 Genesis 1:31\n"));

    // Closing the pane saves the note.
    click(key("readingNoteClose"));
    settle();
    EXPECT_FALSE(reader->noteOpen());
    EXPECT_EQ(reader->notePane(), nullptr);
    EXPECT_TRUE(stored(latest.id)->content.contains("\u2014 Genesis 1:3-5"));
    EXPECT_TRUE(stored(latest.id)->content.contains("\u2014 Genesis 1:31"));
    EXPECT_EQ(stored(older.id)->content, "Older");
    EXPECT_EQ(QApplication::focusWidget(), key("reader-keys"));
}

TEST_F(ReaderNoteTest, TheNoteButtonOpensAndClosesTheChaptersNote)
{
    ReaderScreen *reader = open("exo", 3);
    auto *button = key<QAbstractButton>("reader-open-note");
    EXPECT_EQ(button->toolTip(), "Note for this chapter");
    click(button);
    ASSERT_NE(pane(), nullptr);
    EXPECT_EQ(pane()->note()->id, exodus.id);
    EXPECT_EQ(button->toolTip(), "Close note");
    EXPECT_NE(key("readingWorkspace"), nullptr);
    // The chapter bar stands below the workspace rather than over the end of the note.
    auto *workspace = key("readingWorkspace");
    EXPECT_LE(workspace->mapTo(reader, QPoint(0, workspace->height())).y(),
              key("reader-chapter-bar")->mapTo(reader, QPoint()).y());

    typeInNote(" and more");
    click(button);
    settle();
    EXPECT_FALSE(reader->noteOpen());
    EXPECT_EQ(stored(exodus.id)->content, "Exodus note and more");

    // A chapter without a note opens a new one, saved with the verses it links.
    press(Qt::Key_Right);
    waitLoaded(reader);
    click(button);
    EXPECT_FALSE(pane()->note().has_value());
    typeInNote("Thoughts on chapter 4");
    click(button);
    settle();
    const std::optional<Note> made = noteForPassage(profiles, "exo", 4);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->content, "Thoughts on chapter 4");
}

TEST_F(ReaderNoteTest, MovesWithThePaneOpenStayInPlaceWithinTheBookAndReplaceTheReaderForAnother)
{
    ReaderInputs in = inputs("gen", 1);
    in.translations = QStringList{"hlv", "kjv"};
    ReaderScreen *reader = open(in, {1280, 800});
    click(key("reader-open-note"));
    NoteCompanion *first = pane();
    ASSERT_NE(first, nullptr);

    // Another chapter of the book: the same reader, and the pane follows to that chapter's note
    // (a new one: Genesis 2 has none).
    auto *panel = key<ReaderPassagePanel>("reader-passage-panel");
    click(panel->findChild<QWidget *>("panel-chapter-2"));
    waitLoaded(reader);
    EXPECT_EQ(this->reader(), reader);
    ASSERT_NE(pane(), nullptr);
    EXPECT_FALSE(pane()->note().has_value());
    click(panel->findChild<QWidget *>("panel-chapter-1"));
    waitLoaded(reader);
    EXPECT_EQ(pane()->note()->id, latest.id);

    // Another book: the pane is saved and a new reader takes this one's place, with the open
    // translations, on that chapter's note.
    typeInNote(" edited");
    panel->showBooks();
    drainEvents();
    click(panel->findChild<QWidget *>("panel-book-exo"));
    click(panel->findChild<QWidget *>("panel-chapter-3"));
    flushDeletes();
    ReaderScreen *next = this->reader();
    ASSERT_NE(next, reader);
    waitLoaded(next);
    settle();
    EXPECT_EQ(stored(latest.id)->content, "Latest edited");
    EXPECT_EQ(next->session()->bookId(), "exo");
    EXPECT_EQ(next->session()->openTranslations(), QStringList({"hlv", "kjv"}));
    ASSERT_TRUE(next->noteOpen());
    EXPECT_EQ(pane()->note()->id, exodus.id);
    EXPECT_EQ(stack->depth(), 1);

    // A book whose chapter has no note: the pane follows with a new note, as within a book.
    panel = key<ReaderPassagePanel>("reader-passage-panel");
    panel->showBooks();
    drainEvents();
    click(panel->findChild<QWidget *>("panel-book-lev"));
    click(panel->findChild<QWidget *>("panel-chapter-1"));
    flushDeletes();
    waitLoaded(this->reader());
    EXPECT_EQ(this->reader()->session()->bookId(), "lev");
    ASSERT_NE(pane(), nullptr);
    EXPECT_FALSE(pane()->note().has_value());
}

// Right moved the reader on while the pane stayed on the old chapter's note. The pane follows
// the chapter, by the keys and by the chapter bar, saving the note it leaves first; what is
// typed for a chapter without a note becomes that chapter's note.
TEST_F(ReaderNoteTest, ThePaneFollowsTheChapterAndSavesTheNoteItLeaves)
{
    ReaderScreen *reader = open("exo", 3);
    click(key("reader-open-note"));
    ASSERT_EQ(pane()->note()->id, exodus.id);
    typeInNote(" and more");
    key("reader-keys")->setFocus();
    press(Qt::Key_Right);
    waitLoaded(reader);
    ASSERT_EQ(reader->session()->chapterNumber(), 4);
    ASSERT_TRUE(reader->noteOpen());
    EXPECT_FALSE(pane()->note().has_value()) << "Exodus 4 has no note yet";
    EXPECT_EQ(paneText(), "");
    EXPECT_EQ(stored(exodus.id)->content, "Exodus note and more") << "saved before the move";
    EXPECT_EQ(QApplication::focusWidget(), key("reader-keys")) << "the keys stay with the reader";

    typeInNote("Thoughts on chapter 4");
    click(key("bible-prev-chapter"));
    waitLoaded(reader);
    EXPECT_EQ(pane()->note()->id, exodus.id);
    EXPECT_EQ(paneText(), "Exodus note and more");
    settle();
    const std::optional<Note> made = noteForPassage(profiles, "exo", 4);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(made->content, "Thoughts on chapter 4");
    EXPECT_EQ(made->linkedVerses->first(), VerseReference({"exo", 4, "1"})) << "linked to the chapter it was written at";
}

// Ink drawn beside the reader showed 2.4 times larger in the full editor. Both views lay ink
// out alike: the same strokes cover the same pixels, however wide each view is.
TEST_F(ReaderNoteTest, InkDrawnBesideTheReaderShowsAtTheSameSizeInTheEditor)
{
    open("exo", 3, {1280, 800});
    click(key("reader-open-note"));
    NotePage *beside = pane()->page();
    beside->setTool(NoteTool::pen);
    beside->setInkColor(kRed);
    drawOn(beside, {40, 200}, {240, 260});
    drainEvents();
    const QRect drawn = redInk(beside);
    ASSERT_FALSE(drawn.isEmpty());
    const int besideWidth = beside->canvas()->width();
    click(key("readingNoteClose"));
    settle();
    ASSERT_TRUE(stored(exodus.id)->ink.has_value());

    auto *editor = new NoteEditorScreen(services, {stored(exodus.id)});
    stack->pushPage(editor);
    drainEvents(20);
    EXPECT_GT(editor->page()->canvas()->width(), 2 * besideWidth);
    EXPECT_EQ(redInk(editor->page()), drawn);
}

// Opening or closing the pane narrows or widens the text (or makes it lower): the verse read
// at the top stays there, side by side and stacked.
TEST_F(ReaderNoteTest, OpeningAndClosingThePaneKeepsTheVerseBeingRead)
{
    for (const QSize size : {QSize(1280, 800), QSize(500, 800)}) {
        SCOPED_TRACE(size.width());
        ReaderScreen *reader = open("gen", 1, size);
        reader->columns()->showPlace({"13", 0});
        drainEvents();
        ASSERT_EQ(reader->columns()->firstVisibleVerse(), "13");
        click(key("reader-open-note"));
        ASSERT_TRUE(reader->noteOpen());
        EXPECT_EQ(reader->columns()->firstVisibleVerse(), "13");
        click(key("readingNoteClose"));
        flushDeletes();
        ASSERT_FALSE(reader->noteOpen());
        EXPECT_EQ(reader->columns()->firstVisibleVerse(), "13");
        delete stack;
        stack = nullptr;
    }
}

TEST_F(ReaderNoteTest, ALinkedVerseInAnotherBookOpensANewReaderOnTheBaseAlone)
{
    runTask(profiles.updateNote(latest.copyWith("Latest", "Latest", {}, std::nullopt,
                                                QList<VerseReference>{{"gen", 1, "20"}, {"jhn", 3, "16"}})));
    ReaderInputs in = inputs("gen", 1);
    in.translations = QStringList{"hlv", "kjv"};
    ReaderScreen *reader = open(in);
    click(key("reader-open-note"));
    click(pane()->findChild<QWidget *>("note-linked-1"));
    flushDeletes();
    ReaderScreen *next = this->reader();
    ASSERT_NE(next, reader);
    waitLoaded(next);
    EXPECT_EQ(next->session()->bookId(), "jhn");
    EXPECT_EQ(next->session()->chapterNumber(), 3);
    EXPECT_EQ(next->session()->focusVerse(), "16");
    EXPECT_EQ(next->session()->openTranslations(), QStringList({"hlv"}));
    ASSERT_TRUE(next->noteOpen());
    EXPECT_EQ(pane()->note()->id, latest.id);

    // In the same book it moves in place, to the verse, scrolling to it again.
    const int sequence = next->session()->focusSeq();
    click(pane()->findChild<QWidget *>("note-linked-1"));
    EXPECT_EQ(this->reader(), next);
    EXPECT_EQ(next->session()->focusSeq(), sequence + 1);
}
