#pragma once

// The notes list and the note editor on a shown window (screen_fixture.h), with helpers to
// type, draw and look at the stored notes.

#include "app/models/note_text_controller.h"
#include "app/screens/notes/note_editor_screen.h"
#include "app/screens/notes/note_editor_session.h"
#include "app/screens/notes/notes_screen.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/virtual_list.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/note/note_text_field.h"
#include "tests/app/screens/screen_fixture.h"

#include <QMouseEvent>

namespace ostrel::test {

inline const VerseReference kGen1_1{"gen", 1, "1"};
inline const VerseReference kJhn3_16{"jhn", 3, "16"};
inline const VerseReference kPsa23_1{"psa", 23, "1"};

class NotesTest : public ScreenTest {
protected:
    // The notes list as the stack's first page.
    NotesScreen *openList(QSize size = {800, 600})
    {
        auto *list = new NotesScreen(services);
        place(list, size);
        return list;
    }

    // The editor for the note (none: a new one), pushed over the notes list.
    NoteEditorScreen *openEditor(std::optional<Note> note = std::nullopt, QSize size = {800, 600})
    {
        openList(size);
        notes()->showNoteEditor(std::move(note));
        drainEvents();
        return editor();
    }

    NotesScreen *notes() const { return stack ? qobject_cast<NotesScreen *>(stack->firstPage()) : nullptr; }
    NoteEditorScreen *editor() const { return stack ? qobject_cast<NoteEditorScreen *>(stack->top()) : nullptr; }
    NoteTextField *field() const { return editor()->page()->textField(); }

    // Types at the end of the text, as a user would.
    void type(const QString &text)
    {
        field()->setFocus();
        QTest::keyClick(field(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field(), text);
        drainEvents();
    }

    // One stroke with the pen across the page, as the mouse draws it.
    void drawStroke(QPointF from, QPointF to)
    {
        click("note-pen");
        QWidget *viewport = field()->viewport();
        auto send = [viewport](QEvent::Type type, QPointF at) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent event(type, at, viewport->mapTo(viewport->window(), at.toPoint()), viewport->mapToGlobal(at),
                              button, held, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, from);
        for (int i = 1; i <= 8; ++i)
            send(QEvent::MouseMove, from + (to - from) * (i / 8.0));
        send(QEvent::MouseButtonRelease, to);
        click("note-keyboard");
    }

    std::optional<Note> stored(const QString &id) const
    {
        for (const Note &note : profiles.notes()) {
            if (note.id == id)
                return note;
        }
        return std::nullopt;
    }

    Note addStored(Note note)
    {
        runTask(profiles.addNote(note));
        settle();
        return note;
    }
};

} // namespace ostrel::test
