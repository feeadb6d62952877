#pragma once

// The note pane beside the reader: the note's linked verses, the note tool bar and the note
// page, saving the note by itself.
//
// Saving: one second after the last change (one restartable timer of the clock); at once when
// the application goes inactive or hidden, or is about to quit, while changes are unsaved; on
// `persist` (the reader calls it before it closes or replaces the pane); and on destruction
// while changes are unsaved. A pane opened without a note saves nothing until it holds text
// or ink; a note whose text is erased keeps the chapter title as its content. What a save
// writes is note_pane_save.h's rule: it starts from the note as stored now, so what other
// screens changed meanwhile survives. The saves go to the profile service without waiting
// for them; one that fails shows its reason in the pane, and the changes stay unsaved, so the
// next save (or closing the pane) tries again.
//
// The note is read once, when the pane is made; the passage is read at each save.
//
// Keys: the pane "study-note"; the linked verses "note-linked", "note-linked-" + index; the
// tool bar, page and text of the note widgets; a failed save's message "note-save-failed".
// The tool bar has no photo button: the pane shows none of the note's photos (they stay in
// the note, and the full editor shows and adds them).

#include "app/models/note.h"
#include "app/models/note_tool.h"
#include "app/services/profiles/save_state.h"
#include "app/widgets/reading/note_pane_save.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;

namespace ostrel {

class BibleService;
class Clock;
class ClockTimer;
class LinkedVerseChips;
class NoteFormatBar;
class NotePage;
class NoteTextController;
class ProfileService;

class NoteCompanion : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSaveDelay{1000};

    struct Inputs {
        ProfileService *profiles = nullptr; // whose active profile owns the note
        NotePassage passage;                // the passage shown beside the pane
        std::optional<Note> note;           // none for a new note
        std::function<void(const VerseReference &)> onOpenReference; // a linked verse pressed
        BibleService *bible = nullptr;      // names the linked verses
        Clock *clock = nullptr;             // times the quiet save
    };

    explicit NoteCompanion(Inputs inputs, QWidget *parent = nullptr);
    ~NoteCompanion() override;

    // Read at each save.
    void setPassage(NotePassage passage);

    // Saves now (see the header).
    void persist();
    // The caret into the note's text, at its end, so typing goes into the note.
    void focusText();
    // Where typed text goes.
    QWidget *textField() const;
    // Puts the block on lines of its own after the caret (after the selection, which stays)
    // and links the verse when the note does not link it yet.
    void insertBlock(const QString &block, const VerseReference &reference);

    // The note as last saved (the given one until then); none until a new note is saved.
    const std::optional<Note> &note() const { return m_note; }
    const QList<VerseReference> &linkedVerses() const { return m_linked; }
    bool hasUnsavedChanges() const { return m_dirty; }
    NoteTool tool() const { return m_tool; }
    qint64 inkColor() const { return m_inkColor; }

    NoteTextController *controller() const { return m_controller; }
    NotePage *page() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // From the pane: the chips follow and a failure shows. At teardown: the data alone.
    enum class SaveFrom { pane, teardown };
    void save(SaveFrom from);
    QCoro::Task<> watchSave(QCoro::Task<SaveResult> save);
    void showSaveFailure(const QString &reason);
    void scheduleSave();
    void inkChanged(const Handwriting &ink);
    void chooseTool(NoteTool tool);
    void chooseColor(std::optional<qint64> colorValue);
    void toggleUnderline();
    void relayout();
    void restyle();

    QPointer<ProfileService> m_profiles;
    NotePassage m_passage;
    std::optional<Note> m_note;
    QList<VerseReference> m_linked;
    QList<VerseReference> m_linkedBase; // the links as the profile last had them
    std::optional<Handwriting> m_ink;
    NoteTool m_tool = NoteTool::text;
    qint64 m_inkColor;
    bool m_dirty = false;
    QString m_saveFailure;

    NoteTextController *m_controller;
    ClockTimer *m_saveTimer;
    QLabel *m_failure;
    LinkedVerseChips *m_chips;
    NoteFormatBar *m_formatBar;
    NotePage *m_page;
};

} // namespace ostrel
