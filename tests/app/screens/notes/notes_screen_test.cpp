// The notes list: order, what each card says, the empty state, opening notes, following
// changes made elsewhere, and deleting by a swipe or the Delete key after a question.

#include "app/l10n/dotted_date.h"
#include "app/screens/notes/note_card.h"
#include "app/screens/notes/note_card_text.h"
#include "app/widgets/clamped_label.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/empty_state.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/swipe_to_delete_row.h"
#include "app/widgets/kit/virtual_list.h"
#include "tests/app/screens/notes/notes_fixture.h"

#include <QLabel>
#include <QStackedWidget>

using namespace ostrel;
using namespace ostrel::test;
using namespace std::chrono_literals;

namespace {

// Parses a fixed time so each note's updatedAt, and with it the list order and the dotted date on
// its card, is known ahead of time.
Timestamp at(const char *text)
{
    return Timestamp::parse(QString::fromLatin1(text));
}

// Adds to the notes fixture lookups into one card by note id, a mouse swipe across a card, and a
// check for an open modal.
class NotesScreenTest : public NotesTest {
protected:
    SwipeToDeleteRow *row(const QString &id) const { return notes()->cardRow(id); }
    template <class T>
    T *part(const QString &id, const char *name) const
    {
        // Null when the list has no row for the id, so callers get null rather than a crash, as
        // they do when findChild matches no child of that type and name.
        SwipeToDeleteRow *r = row(id);
        return r ? r->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // A drag with the mouse from the row's right part towards its start, over `share` of its width.
    void swipe(SwipeToDeleteRow *target, double share)
    {
        ASSERT_TRUE(target);
        // Starts at 90% of the width, halfway down, and moves left by `share` of the width: a 400
        // px row with share 0.7 drags from x = 360 to x = 80.
        const QPointF from(target->width() * 0.9, target->height() / 2.0);
        const QPointF to = from - QPointF(target->width() * share, 0);
        auto send = [target](QEvent::Type type, QPointF pos) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            // Press and moves hold the left button and release holds none; a move names no button
            // of its own, as Qt mouse moves do.
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, pos, target->mapTo(target->window(), pos.toPoint()), target->mapToGlobal(pos), button,
                              held, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
        };
        send(QEvent::MouseButtonPress, from);
        // Ten equal steps, so the fifth move is halfway; the row sees a drag, not a jump.
        for (int i = 1; i <= 10; ++i)
            send(QEvent::MouseMove, from + (to - from) * (i / 10.0));
        send(QEvent::MouseButtonRelease, to);
    }

    // True while any modal is up on the window's overlay host, not only the delete question.
    bool dialogOpen() const { return OverlayHost::of(window)->topModal() != nullptr; }
};

} // namespace

TEST_F(NotesScreenTest, CardsComeNewestFirstAndSayWhatTheNoteHolds)
{
    // One stroke is enough for the blank note to count as handwriting on its card.
    Handwriting ink{{InkStroke{0xFF000000, 2.5, "finger", {{0.1, 0.1, 0.5}}}}, "page"};
    // 100 characters: the card's title is expected to stop at 80, while the preview keeps all 100.
    const QString longLine = QString(100, u'x');
    // Each row is a stored note and what its card must show; an empty preview means the preview
    // label is hidden, and an empty `more` means the extra-verses label is hidden.
    const struct {
        const char *name;
        Note note;
        QString title;
        QString preview;
        bool italic;
        QStringList verses;
        QString more;
    } rows[] = {
        {"stored title differs", Note::create("First line\nmore", "Stored title", {.updatedAt = at("2024-01-02T08:00:00")}),
         "Stored title", "First line\nmore", false, {}, ""},
        {"title is the first line", Note::create("Same\nbody", "Same", {.updatedAt = at("2024-01-05T08:00:00")}),
         "Same", "Same\nbody", false, {}, ""},
        {"blank with handwriting", Note::create("  ", "", {.ink = ink, .updatedAt = at("2024-01-04T08:00:00")}), "Note",
         "Handwriting", true, {}, ""},
        {"blank without ink", Note::create("", "", {.updatedAt = at("2024-01-03T08:00:00")}), "Note", "", false, {}, ""},
        {"100 characters", Note::create(longLine, longLine, {.updatedAt = at("2024-01-01T08:00:00")}),
         QString(80, u'x'), longLine, false, {}, ""},
        {"three verses",
         Note::create("Three", "Three",
                      {.linkedVerses = QList<VerseReference>{kGen1_1, kJhn3_16, kPsa23_1},
                       .updatedAt = at("2023-12-31T08:00:00")}),
         "Three", "Three", false, {"Genesis 1:1", "John 3:16", "Psalms 23:1"}, ""},
        {"five verses",
         Note::create("Five", "Five",
                      {.linkedVerses = QList<VerseReference>{kGen1_1, kJhn3_16, kPsa23_1, {"gen", 2, "1"},
                                                             {"gen", 3, "1"}},
                       .updatedAt = at("2024-03-07T08:00:00")}),
         "Five", "Five", false, {"Genesis 1:1", "John 3:16", "Psalms 23:1"}, "2 more verses"},
    };
    for (const auto &c : rows)
        addStored(c.note);
    // Tall window so each of the seven notes can get a card, which the loop below asserts.
    openList({800, 1400});

    QStringList order;
    for (const VirtualList::Row &r : notes()->list()->rows())
        order.append(r.key);
    // Newest updatedAt first: 2024-03-07 (row 6), 01-05, 01-04, 01-03, 01-02, 01-01, then
    // 2023-12-31 (row 5); the order in which they were added plays no part.
    const QStringList expectedOrder{rows[6].note.id, rows[1].note.id, rows[2].note.id, rows[3].note.id,
                                    rows[0].note.id, rows[4].note.id, rows[5].note.id};
    EXPECT_EQ(order, expectedOrder);

    for (const auto &c : rows) {
        SCOPED_TRACE(c.name);
        const QString id = c.note.id;
        ASSERT_TRUE(row(id)) << "card made";
        EXPECT_EQ(row(id)->objectName(), "note-card-" + id);
        EXPECT_EQ(part<ElidedLabel>(id, "note-title")->text(), c.title);
        EXPECT_EQ(part<QLabel>(id, "note-date")->text(), dottedDate(c.note.updatedAt));
        auto *preview = part<ClampedLabel>(id, "note-preview");
        EXPECT_EQ(preview->text(), c.preview);
        EXPECT_EQ(preview->isVisible(), !c.preview.isEmpty());
        EXPECT_EQ(preview->font().italic(), c.italic);
        // However long the text, the preview shows at most two lines.
        EXPECT_LE(preview->shownLines().size(), 2);
        QStringList verses;
        // Only visible verse labels count: the five-verse note shows three and says "2 more
        // verses" for the rest.
        for (QLabel *label : row(id)->findChildren<QLabel *>("note-verse")) {
            if (label->isVisible())
                verses.append(label->text());
        }
        EXPECT_EQ(verses, c.verses);
        auto *more = part<QLabel>(id, "note-more-verses");
        EXPECT_EQ(more->isVisible(), !c.more.isEmpty());
        if (!c.more.isEmpty()) {
            EXPECT_EQ(more->text(), c.more);
        }
    }
    // The date form spelled out once: 2024-03-07 reads "2024.03.07".
    EXPECT_EQ(part<QLabel>(rows[6].note.id, "note-date")->text(), "2024.03.07");

    // A narrow window cuts the 80 characters further with an ellipsis.
    window->resize(360, 600);
    drainEvents();
    // At 360 px wide, the 80-character title no longer fits, so the label elides it.
    EXPECT_TRUE(part<ElidedLabel>(rows[4].note.id, "note-title")->isElided());
}

TEST_F(NotesScreenTest, EmptyStateAndBothNewNoteButtons)
{
    openList();
    auto *empty = key<EmptyState>("notes-empty");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->titleLabel()->text(), "No notes yet");
    EXPECT_EQ(empty->bodyLabel()->text(), "Write a note as you read.");
    EXPECT_EQ(notes()->findChild<PageAppBar *>()->title(), "Notes");

    // Both buttons open the editor on a new note; the pop after each brings back the list so the
    // next button can be clicked.
    for (const char *button : {"notes-empty-create", "notes-create"}) {
        SCOPED_TRACE(button);
        click(button);
        ASSERT_TRUE(editor());
        EXPECT_TRUE(editor()->session()->isNew());
        EXPECT_EQ(editor()->appBar()->title(), "New note");
        stack->pop();
        drainEvents();
    }
    // The app bar's button carries the same label as the editor's title.
    EXPECT_EQ(key("notes-create")->text(), "New note");
}

TEST_F(NotesScreenTest, ACardOpensItsNoteAndFollowsChangesInPlace)
{
    const Note kept = addStored(Note::create("Kept", "Kept", {.updatedAt = at("2024-01-01T08:00:00")}));
    const Note changed = addStored(Note::create("Before", "Before", {.updatedAt = at("2024-01-02T08:00:00")}));
    openList();
    SwipeToDeleteRow *keptRow = row(kept.id);
    ASSERT_TRUE(keptRow);
    // Counted before the change; the same count afterwards shows the card was updated in place,
    // not rebuilt.
    const int made = notes()->list()->widgetsMade();

    // Changed elsewhere (the pane, a sync): the card shows it; the other card is left alone.
    runTask(profiles.updateNote(changed.copyWith("After", "After", {})));
    settle();
    EXPECT_EQ(part<ElidedLabel>(changed.id, "note-title")->text(), "After");
    // The untouched card is the very same widget.
    EXPECT_EQ(row(kept.id), keptRow);
    EXPECT_EQ(notes()->list()->widgetsMade(), made);

    QTest::mouseClick(keptRow, Qt::LeftButton, {}, keptRow->rect().center());
    drainEvents();
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->session()->inputNote()->id, kept.id);
    EXPECT_EQ(editor()->appBar()->title(), "Edit note");
    // Back to the list so that the deletions below are watched by it.
    stack->pop();
    drainEvents();

    // The last one deleted elsewhere: the empty state shows.
    runTask(profiles.deleteNote(kept.id));
    runTask(profiles.deleteNote(changed.id));
    settle();
    EXPECT_TRUE(key<EmptyState>("notes-empty")->isVisible());
}

TEST_F(NotesScreenTest, ASwipeAsksAndOnlyYesDeletes)
{
    // Quotes in the title check that the dialog quotes the title as stored, without escaping it.
    const Note note = addStored(Note::create("Swiped", "Swiped \"title\""));
    openList();

    // A short drag slides back without a question.
    swipe(row(note.id), 0.2);
    // A drag of a fifth of the width slides back; waitUntil lets the row finish its animation to
    // zero.
    ASSERT_TRUE(waitUntil([&] { return row(note.id)->dragExtent() == 0; }));
    EXPECT_FALSE(dialogOpen());

    // Cancel: the card slides back.
    swipe(row(note.id), 0.7);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
    EXPECT_EQ(key<QLabel>("alert-dialog-title")->text(), "Delete note");
    // The stored title, inner quotes and all, sits in its own pair of quotes.
    EXPECT_EQ(key<QLabel>("alert-dialog-body")->text(), "Delete \"Swiped \"title\"\"?");
    click("note-delete-cancel");
    ASSERT_TRUE(waitUntil([&] { return row(note.id)->dragExtent() == 0; }));
    EXPECT_TRUE(stored(note.id));

    // Closed beside the dialog: no.
    swipe(row(note.id), 0.7);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
    // A click at the overlay's corner, outside the dialog box, counts as no.
    QTest::mouseClick(OverlayHost::of(window)->topModal(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(waitUntil([&] { return row(note.id)->dragExtent() == 0; }));
    EXPECT_TRUE(stored(note.id));

    // Yes: the card collapses, then the note goes.
    swipe(row(note.id), 0.7);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
    click("note-delete-confirm");
    // Checked at once, before waiting: the card collapses first and the note is removed from the
    // store afterwards.
    EXPECT_TRUE(row(note.id)->isCollapsing());
    ASSERT_TRUE(waitUntil([&] { return !stored(note.id); }));
    settle();
    EXPECT_TRUE(key<EmptyState>("notes-empty")->isVisible());
    // The one deletion is recorded in the active profile's deletedItems.
    EXPECT_EQ(profiles.activeData()->deletedItems.size(), 1);
}

TEST_F(NotesScreenTest, TheDeleteKeyOnAFocusedCardAsksTheSame)
{
    const Note first = addStored(Note::create("One", "One", {.updatedAt = at("2024-01-02T08:00:00")}));
    const Note second = addStored(Note::create("Two", "Two", {.updatedAt = at("2024-01-01T08:00:00")}));
    openList();
    // Focus on the newer card, first in the list, so Tab should reach the older one.
    row(first.id)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), row(second.id)) << "Tab walks down the cards";

    // Delete on a focused card raises the same question as a swipe.
    QTest::keyClick(row(second.id), Qt::Key_Delete);
    ASSERT_TRUE(waitUntil([&] { return dialogOpen(); }));
    click("note-delete-confirm");
    ASSERT_TRUE(waitUntil([&] { return !stored(second.id); }));
    // Only the card that had focus is deleted.
    EXPECT_TRUE(stored(first.id));

    // Return opens the focused card.
    row(first.id)->setFocus(Qt::TabFocusReason);
    // Return on a focused card opens its note, like a click.
    QTest::keyClick(row(first.id), Qt::Key_Return);
    drainEvents();
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->session()->inputNote()->id, first.id);
}
