#pragma once

// The notes list and the note editor on a shown window, in a page stack under the window's
// overlay host, with the English texts, the shipped Bible text, a manual clock, and a profile
// service with an active profile on a temporary folder.

#include "app/l10n/app_copy_scope.h"
#include "app/screens/notes/note_editor_screen.h"
#include "app/screens/notes/note_editor_session.h"
#include "app/screens/notes/notes_screen.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/virtual_list.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/note/note_text_controller.h"
#include "app/widgets/note/note_text_field.h"
#include "tests/app/widgets/kit/kit_fixture.h"
#include "tests/support/manual_clock.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace ostrel::test {

inline const VerseReference kGen1_1{"gen", 1, "1"};
inline const VerseReference kJhn3_16{"jhn", 3, "16"};
inline const VerseReference kPsa23_1{"psa", 23, "1"};

class NotesTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        AppCopyScope::provide(window, AppCopy(UiLanguage::en));
        OverlayHost::of(window)->setSnackBarDuration(std::chrono::hours(1));
        runTask(bible.loadIndex());
        runTask(profiles.initialize());
        const UserProfile made = runTask(profiles.createProfile("Anna")).profile;
        runTask(profiles.selectProfile(made.id));
        settle();
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    void TearDown() override
    {
        delete stack;
        stack = nullptr;
        settle();
        KitTest::TearDown();
    }

    // The notes list as the stack's first page.
    NotesScreen *openList(QSize size = {800, 600})
    {
        window->resize(size);
        auto *list = new NotesScreen({&profiles, &bible, &assets});
        place(list);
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

    // The widget of that key: the one shown when several have it (the list's app bar under the
    // editor's, a dialog closed a moment ago).
    template <class T = QAbstractButton>
    T *key(const QString &name) const
    {
        const QList<T *> found = window->findChildren<T *>(name);
        for (T *widget : found) {
            if (widget->isVisible())
                return widget;
        }
        return found.isEmpty() ? nullptr : found.first();
    }

    void click(const QString &name)
    {
        auto *button = key(name);
        ASSERT_TRUE(button) << name.toStdString();
        ASSERT_TRUE(button->isVisible()) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
    }

    // Lets the profile's saves reach the disk and tell their listeners.
    void settle()
    {
        EXPECT_TRUE(waitUntil([this] { return profiles.saveState().status != SaveState::Status::saving; }));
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

    Note addStored(Note note)
    {
        runTask(profiles.addNote(note));
        settle();
        return note;
    }

    QString snackText() const
    {
        SnackBar *bar = OverlayHost::of(window)->currentSnackBar();
        return bar ? bar->text() : QString();
    }

    ManualClock clock;
    QTemporaryDir dir;
    FileAssetSource assets{QStringLiteral(OSTREL_SOURCE_DIR)};
    BibleService bible{&assets};
    ProfileService profiles{dir.path(), &bible};
    PageStack *stack = nullptr;

private:
    void place(QWidget *first)
    {
        delete stack;
        stack = new PageStack(first, window);
        window->layout()->addWidget(stack);
        stack->show();
        drainEvents();
    }
};

} // namespace ostrel::test
