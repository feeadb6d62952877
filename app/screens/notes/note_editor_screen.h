#pragma once

// The full-page editor of one note ("note-editor"), opened from the notes list for a note or
// for a new one: the note tool bar over the note page with the note's text, ink and photos.
// It saves on Save and, quietly, when the page is left with unsaved changes (back, or any
// other way off the stack) or the app quits; it is the one place where photos are added.
//
// It opens with the caret at the end of the text, ready for typing.
//
// App bar actions, in order: share ("note-share"), copy ("note-copy"), show with the Bible
// ("noteBibleToggle"), delete ("note-delete", only for a note it was opened with) and the
// Save text button ("note-save"). Ctrl+S saves too.

#include "app/models/note.h"
#include "app/models/note_tool.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;

namespace ostrel {

class NoteEditorSession;
class NoteFormatBar;
class NotePage;
class PageAppBar;
struct ScreenServices;

struct NoteEditorInputs {
    std::optional<Note> note; // none: a new note
};

class NoteEditorScreen : public QWidget {
    Q_OBJECT
public:
    // Works on `services`, which outlive it, and hands them on to the reader it opens.
    NoteEditorScreen(const ScreenServices &services, NoteEditorInputs inputs, QWidget *parent = nullptr);
    ~NoteEditorScreen() override;

    const ScreenServices &services() const { return m_services; }
    NoteEditorSession *session() const { return m_session; }
    NotePage *page() const { return m_page; }
    NoteFormatBar *formatBar() const { return m_formatBar; }
    PageAppBar *appBar() const { return m_bar; }

    // Saves; with `pop`, closes the editor after. Unless `quiet`, an empty note is refused
    // with a message and the editor stays.
    void saveNote(bool pop = true, bool quiet = false);
    // Asks for an image and puts it on the page.
    QCoro::Task<> addPhoto();
    void copyNote();
    // Hands the text and the ink's picture to another program, and says what happened.
    QCoro::Task<> shareNote();
    // Saves the note as it is and puts the reader, with the note beside it, in the editor's place.
    void openWithBible();
    // Asks, then deletes the note and closes the editor.
    QCoro::Task<> deleteNote();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *addAction(const QString &key, const QString &icon, void (NoteEditorScreen::*action)());
    void chooseTool(NoteTool tool);
    void chooseColor(std::optional<qint64> colorValue);
    void toggleUnderline();
    void retranslate();
    void restyle();
    void relayout();
    void showMessage(const QString &text);

    const ScreenServices &m_services;
    NoteEditorInputs m_inputs;
    NoteEditorSession *m_session;
    PageAppBar *m_bar;
    QToolButton *m_share;
    QToolButton *m_copy;
    QToolButton *m_bible;
    QToolButton *m_delete = nullptr;
    QPushButton *m_save;
    NoteFormatBar *m_formatBar;
    NotePage *m_page;
    NoteTool m_tool = NoteTool::text;
    bool m_focusTaken = false;
};

} // namespace ostrel
