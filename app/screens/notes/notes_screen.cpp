/*
 * Builds the notes list page. A NotesSession supplies the sorted notes, and notesChanged turns
 * their ids into the VirtualList's rows. The list calls makeRow to create swipeable card rows and
 * bindRow to fill a row for an index. The stacked body switches to the empty state when there are
 * no notes. Deletion runs askDelete, then the confirm dialog, then the row's collapse, then
 * collapsed, then deleteNow. m_deleting holds an id from the start of its collapse until deletion,
 * so a rebound row or the destructor still deletes it. The floating button sits in no layout;
 * placeButton positions it.
 */
#include "app/screens/notes/notes_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/notes/note_card.h"
#include "app/screens/notes/note_card_text.h"
#include "app/screens/notes/note_delete_dialog.h"
#include "app/screens/notes/note_editor_screen.h"
#include "app/screens/notes/notes_session.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/content_width.h"
#include "app/widgets/empty_state.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/swipe_to_delete_row.h"
#include "app/widgets/kit/virtual_list.h"
#include "app/widgets/tab_page_frame.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// Each row carries its note id as a dynamic property. bindRow sets it and noteIdOf reads it, so
// the lambdas made once in makeRow always act on the note the row shows now, even after the row is
// reused.
constexpr char kNoteIdProperty[] = "noteId";
constexpr int kListPadding = 8;
constexpr int kButtonEdge = 16;
// The floating button's height and the space it leaves: the last card scrolls clear of it.
constexpr int kButtonRoom = 56 + 2 * kButtonEdge;

QString noteIdOf(const QWidget *row)
{
    return row->property(kNoteIdProperty).toString();
}

} // namespace

NotesScreen::NotesScreen(const ScreenServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_profiles(services.profiles), m_bible(services.bible)
{
    setObjectName(QStringLiteral("notes-screen"));
    m_session = new NotesSession(services.profiles, this);

    const TabPageFrame frame = makeTabPageFrame(this);
    QVBoxLayout *column = frame.column;
    m_bar = frame.bar;

    VirtualList::Delegate delegate;
    delegate.create = [this](int) { return makeRow(); };
    delegate.bind = [this](QWidget *row, int index) { bindRow(row, index); };
    m_list = new VirtualList(delegate);
    m_list->setObjectName(QStringLiteral("notes-list"));
    // The bottom padding is 8 + 88 = 96, so the last card can scroll clear of the floating button.
    m_list->setPadding(kListPadding, kListPadding + kButtonRoom);

    m_empty = new EmptyState(QStringLiteral("sticky_note_2"));
    m_empty->setObjectName(QStringLiteral("notes-empty"));
    connect(m_empty->setButton(QStringLiteral("notes-empty-create"), QStringLiteral("add"), QString()),
            &QPushButton::clicked, this, [this] { showNoteEditor(std::nullopt); });

    m_body = new QStackedWidget;
    m_body->addWidget(m_list);
    m_body->addWidget(m_empty);
    column->addWidget(new ContentWidth(m_body), 1);

    // The button is a child of this page but not in its layout; placeButton sets its geometry.
    m_create = new PushButton(this);
    m_create->setObjectName(QStringLiteral("notes-create"));
    setThemeRole(m_create, ThemeRole::fab);
    // The filter reports the button's font and style changes, and eventFilter re-places the button
    // after them.
    m_create->installEventFilter(this);
    connect(m_create, &QPushButton::clicked, this, [this] { showNoteEditor(std::nullopt); });

    connect(m_session, &NotesSession::notesChanged, this, &NotesScreen::notesChanged);
    // Verse labels name books as the current translation does.
    connect(m_bible, &BibleService::changed, this, &NotesScreen::rebindShown);
    AppCopyScope::depend(this, [this](const AppCopy &) {
        retranslate();
        rebindShown();
    });
    ThemeScope::depend(this, [this](const ThemeData &theme) {
        m_create->setIcon(materialIcon(QStringLiteral("add"), argbColor(theme.fab.foreground)));
    });
    m_create->setIcon(materialIcon(QStringLiteral("add"), argbColor(themeOf(this).fab.foreground)));
    retranslate();
    // The session's constructor already emitted its first notesChanged before the connection above
    // existed, so the first fill and the choice of list or empty state happen here.
    notesChanged({});
}

NotesScreen::~NotesScreen()
{
    // A card that was collapsing for its deletion still goes.
    const QSet<QString> pending = std::exchange(m_deleting, {});
    // The ids were taken out of m_deleting before the loop, so the loop walks a set that nothing
    // reacting to these deletions can change.
    for (const QString &id : pending)
        deleteNow(id);
}

SwipeToDeleteRow *NotesScreen::cardRow(const QString &noteId) const
{
    return qobject_cast<SwipeToDeleteRow *>(m_list->widgetFor(noteId));
}

void NotesScreen::showNoteEditor(std::optional<Note> note)
{
    PageStack *stack = PageStack::of(this);
    // Without a page stack among its ancestors, the page opens no editor.
    if (!stack)
        return;
    NoteEditorInputs inputs;
    inputs.note = std::move(note);
    stack->pushPage(new NoteEditorScreen(m_services, std::move(inputs)));
}

QWidget *NotesScreen::makeRow()
{
    auto *row = new SwipeToDeleteRow(new NoteCard);
    row->setFocusFrame(NoteCard::kMargins, NoteCard::kRadius);
    connect(row, &SwipeToDeleteRow::activated, this, [this, row] {
        // A tap on a card that is swiped open, or collapsing for its deletion, opens nothing.
        if (row->isSwiped() || row->isCollapsing())
            return;
        // If the note has vanished, note() gives nullopt, and the editor opens for a new note.
        showNoteEditor(m_session->note(noteIdOf(row)));
    });
    // Swipe and Delete share this request. A collapsing row is ignored, so a note whose deletion
    // is already confirmed is not asked about again.
    const auto ask = [this, row] {
        if (!row->isCollapsing())
            fireAndForget(askDelete(noteIdOf(row)), QStringLiteral("Notes list: "));
    };
    connect(row, &SwipeToDeleteRow::swiped, this, ask);
    connect(row, &SwipeToDeleteRow::deleteRequested, this, ask);
    connect(row, &SwipeToDeleteRow::collapsed, this, [this, row] { collapsed(row); });
    return row;
}

void NotesScreen::bindRow(QWidget *widget, int index)
{
    auto *row = static_cast<SwipeToDeleteRow *>(widget);
    const Note &note = m_session->notes()[index];
    // Only a row that now shows a different note is reset and re-keyed. For the same note, only
    // its text is refreshed below.
    if (noteIdOf(row) != note.id) {
        // The row showed another note: a deletion it was collapsing for still happens.
        const QString before = noteIdOf(row);
        // remove() returns true only for a pending id, so each pending deletion runs once, whether
        // here, in collapsed or in the destructor.
        if (m_deleting.remove(before))
            deleteNow(before);
        row->reset();
        row->setProperty(kNoteIdProperty, note.id);
        row->setObjectName(QStringLiteral("note-card-") + note.id);
    }
    // The text is rebuilt on every bind from the current copy and Bible service, which is what
    // lets rebindShown refresh languages and book names.
    const NoteCardText text = noteCardText(note, AppCopyScope::of(this), *m_bible);
    static_cast<NoteCard *>(row->content())->present(text);
    row->setAccessibleName(text.title);
}

void NotesScreen::notesChanged(const QSet<QString> &changed)
{
    const QList<Note> &notes = m_session->notes();
    QList<VirtualList::Row> rows;
    rows.reserve(notes.size());
    for (const Note &note : notes)
        rows.append({note.id, 0});
    // The ids in `changed` tell the list which rows to bind again; the others keep their content.
    m_list->setRows(std::move(rows), changed);
    // The cast gives both branches of the conditional one pointer type.
    m_body->setCurrentWidget(notes.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

void NotesScreen::rebindShown()
{
    QSet<QString> keys;
    // Only rows that currently have a widget are collected, so rebind touches just the cards that
    // are made.
    for (const VirtualList::Row &row : m_list->rows()) {
        if (m_list->widgetFor(row.key))
            keys.insert(row.key);
    }
    m_list->rebind(keys);
}

void NotesScreen::retranslate()
{
    const AppCopy copy = AppCopyScope::of(this);
    m_bar->setTitle(copy.notes());
    m_empty->setTexts(copy.noNotes(), copy.notesEmpty());
    m_empty->button()->setText(copy.newNote());
    m_create->setText(copy.newNote());
    m_create->setToolTip(copy.newNote());
    // adjustSize sizes the button to its new text before placeButton puts it in the corner.
    m_create->adjustSize();
    placeButton();
}

void NotesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButton();
}

// The button floats outside the page's layout: it takes the size of a new text size or look
// itself, once the change is whole.
bool NotesScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_create && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        QMetaObject::invokeMethod(this, &NotesScreen::placeButton, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void NotesScreen::placeButton()
{
    const QSize size = m_create->sizeHint();
    // For example, a 400-wide page and a 140×56 hint put the button at x = 400 − 140 − 16 = 244,
    // and y = height − 56 − 16.
    m_create->setGeometry(width() - size.width() - kButtonEdge, height() - size.height() - kButtonEdge, size.width(),
                          size.height());
    // raise keeps the button above the list's content.
    m_create->raise();
}

QCoro::Task<> NotesScreen::askDelete(QString noteId)
{
    const std::optional<Note> note = m_session->note(noteId);
    // A note that is gone, or a request while another dialog is open, only slides a swiped card
    // back.
    if (!note || m_asking) {
        if (SwipeToDeleteRow *row = cardRow(noteId); row && row->isSwiped())
            row->slideBack();
        co_return;
    }
    m_asking = true;
    const QString body = AppCopyScope::of(this).deleteNoteAsk(note->title);
    // guarded yields an empty result when this page is destroyed during the dialog. The code after
    // the await then touches nothing, not even m_asking.
    auto asked = guarded(this, confirmNoteDelete(this, body));
    const std::optional<bool> confirmed = co_await asked;
    if (!confirmed)
        co_return; // the page is gone
    m_asking = false;
    // The row is looked up again after the await, because while the dialog was open the list may
    // have reused or dropped it.
    SwipeToDeleteRow *row = cardRow(noteId);
    if (!*confirmed) {
        if (row)
            row->slideBack();
        co_return;
    }
    // The card is not made (scrolled away, for example), so the note is deleted at once, without a
    // collapse.
    if (!row) {
        deleteNow(noteId);
        co_return;
    }
    // The id is recorded before the collapse starts. Whichever of collapsed, a rebind or the
    // destructor comes first performs the deletion.
    m_deleting.insert(noteId);
    row->collapse();
}

void NotesScreen::collapsed(SwipeToDeleteRow *row)
{
    const QString noteId = noteIdOf(row);
    // A collapse that has no pending id deletes nothing.
    if (m_deleting.remove(noteId))
        deleteNow(noteId);
}

void NotesScreen::deleteNow(const QString &noteId)
{
    // m_profiles is a QPointer; once the service is gone, nothing is deleted.
    if (m_profiles)
        fireAndForget(m_profiles->deleteNote(noteId), QStringLiteral("Notes list: "));
}

} // namespace ostrel
