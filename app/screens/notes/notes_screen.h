#pragma once

// The notes tab's first page ("notes-screen"): the active profile's notes as cards, the latest
// change first, in a list that makes cards only for what is in view; an empty state without
// notes; and a floating "New note" button ("notes-create"). A card opens its note in the note
// editor, pushed on this page's stack; swiping a card away (or Delete on a focused card) asks
// before the note is deleted.
//
// Keys: the list "notes-list", each card's row "note-card-" + note id (see note_card.h for the
// parts of a card), the empty state "notes-empty" with its button "notes-empty-create".

#include "app/models/note.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QPushButton;
class QStackedWidget;

namespace ostrel {

class BibleService;
class EmptyState;
class NotesSession;
class PageAppBar;
class ProfileService;
class SwipeToDeleteRow;
class VirtualList;
struct ScreenServices;

class NotesScreen : public QWidget {
    Q_OBJECT
public:
    // Works on `services`, which outlive it, and hands them on to the editors and readers
    // opened here.
    explicit NotesScreen(const ScreenServices &services, QWidget *parent = nullptr);
    ~NotesScreen() override;

    const ScreenServices &services() const { return m_services; }
    NotesSession *session() const { return m_session; }
    VirtualList *list() const { return m_list; }
    // The row of a note's card while it is made, else nullptr.
    SwipeToDeleteRow *cardRow(const QString &noteId) const;

    // Pushes the editor for the note (none: a new note) on the page stack that holds this page.
    void showNoteEditor(std::optional<Note> note);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeRow();
    void bindRow(QWidget *widget, int index);
    void notesChanged(const QSet<QString> &changed);
    void rebindShown();
    void retranslate();
    void placeButton();
    QCoro::Task<> askDelete(QString noteId);
    void collapsed(SwipeToDeleteRow *row);
    void deleteNow(const QString &noteId);

    const ScreenServices &m_services;
    QPointer<ProfileService> m_profiles;
    BibleService *m_bible;
    NotesSession *m_session;
    PageAppBar *m_bar;
    QStackedWidget *m_body;
    VirtualList *m_list;
    EmptyState *m_empty;
    QPushButton *m_create;
    QSet<QString> m_deleting; // collapsing before their deletion
    bool m_asking = false;
};

} // namespace ostrel
