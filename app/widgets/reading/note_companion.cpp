/*
 * Hosts the note pane beside the reader: a save-failure label, linked-verse chips, a format bar
 * and the note page stacked in one column over a NoteTextController. Each edit, ink change,
 * colour, underline or inserted block marks the pane dirty and restarts one single-shot clock
 * timer; its timeout, leaving the active state, quitting, persist or destruction then runs save.
 * save asks notePaneSave for the next note from the current content, the note as the profile
 * service stores it now and the last-saved links, then hands the write to the service without
 * waiting. Only saves from the pane watch the outcome.
 */
#include "app/widgets/reading/note_companion.h"

#include "app/core/async.h"
#include "app/core/clock.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/note_text.h"
#include "app/models/note_text_controller.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/note/note_commands.h"
#include "app/widgets/note/note_format_bar.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/note/note_text_field.h"
#include "app/widgets/reading/linked_verse_chips.h"
#include "app/widgets/reading/reading_layout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace ostrel {

namespace {

constexpr double kBaseFontSize = 18;
constexpr double kBaseLineHeight = 1.6;

TextStyle baseStyle(const ThemeData &theme)
{
    // Body text is 18 at weight 400 with line height 1.6, in the theme's on-surface colour.
    return makeTextStyle(kBaseFontSize, 400, theme.colors.onSurface, kBaseLineHeight);
}

std::optional<Handwriting> nonEmpty(const std::optional<Handwriting> &ink)
{
    // Empty handwriting counts as none, so a cleared drawing is stored as no ink.
    return ink && !ink->isEmpty() ? ink : std::nullopt;
}

std::optional<Note> storedNote(const ProfileService *profiles, const QString &id)
{
    if (!profiles)
        return std::nullopt;
    // Searches the profile's current notes by id; a missing service or an unknown id gives none.
    const QList<Note> notes = profiles->notes();
    const auto it = std::find_if(notes.begin(), notes.end(), [&id](const Note &n) { return n.id == id; });
    return it == notes.end() ? std::nullopt : std::optional<Note>(*it);
}

} // namespace

NoteCompanion::NoteCompanion(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_profiles(inputs.profiles), m_passage(std::move(inputs.passage)), m_note(std::move(inputs.note)),
      m_inkColor(NotePage::kDefaultInkColor)
{
    setObjectName(QStringLiteral("study-note"));
    if (m_note) {
        // A note without linked verses starts with an empty list.
        m_linked = m_note->linkedVerses.value_or(QList<VerseReference>{});
        m_ink = nonEmpty(m_note->ink);
    }
    // m_linkedBase goes to notePaneSave with each save as the links the profile last had; it
    // starts equal to the loaded links.
    m_linkedBase = m_linked;
    const NoteSheet sheet = m_note ? openNoteSheet(m_note->content, m_note->spans, m_note->title) : NoteSheet{};
    // A pane opened without a note starts from an empty sheet.
    m_controller = new NoteTextController(sheet.text, sheet.spans, this);

    m_saveTimer = inputs.clock->createTimer(this);
    // Single-shot and restarted on each change, so a burst of edits saves once, kSaveDelay after
    // the last one.
    m_saveTimer->setSingleShot(true);
    connect(m_saveTimer, &ClockTimer::timeout, this, &NoteCompanion::persist);
    connect(m_controller, &NoteTextController::textChanged, this, &NoteCompanion::scheduleSave);

    m_failure = new QLabel;
    m_failure->setObjectName(QStringLiteral("note-save-failed"));
    m_failure->setWordWrap(true);
    m_failure->setTextFormat(Qt::PlainText);
    m_failure->setContentsMargins(16, 8, 16, 8);
    m_failure->setAutoFillBackground(true);
    m_failure->hide();

    m_chips = new LinkedVerseChips(inputs.bible, std::move(inputs.onOpenReference));
    m_chips->setReferences(m_linked);

    NoteFormatBar::Actions actions;
    actions.onTool = [this](NoteTool tool) { chooseTool(tool); };
    actions.onColor = [this](std::optional<qint64> color) { chooseColor(color); };
    actions.onUnderline = [this] { toggleUnderline(); };
    actions.onUndo = [this] { m_page->undo(); };
    m_formatBar = new NoteFormatBar(m_controller->typingStyle(), m_tool, false, std::move(actions));
    // The tool bar shows the typing style, whoever changed it.
    connect(m_controller, &NoteTextController::valueChanged, this,
            [this] { m_formatBar->setStyle(m_controller->typingStyle()); });

    NotePage::Callbacks callbacks;
    callbacks.onInkChanged = [this](const Handwriting &ink) { inkChanged(ink); };
    m_page = new NotePage(m_controller, baseStyle(themeOf(this)), std::move(callbacks));
    m_page->setInk(m_ink);
    m_page->setInkColor(m_inkColor);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_failure);
    column->addWidget(m_chips);
    column->addWidget(m_formatBar);
    column->addWidget(m_page, 1);

    // Leaving the foreground (another window, minimised, locked) or quitting saves what is
    // unsaved at once.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Only unsaved changes are written, so switching windows with nothing pending writes
        // nothing.
        if (state != Qt::ApplicationActive && m_dirty)
            persist();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_dirty)
            persist();
    });
    KeyboardScope::depend(this, [this](const KeyboardState &) { relayout(); });
    ThemeScope::depend(this, [this](const ThemeData &) { restyle(); });
    AppCopyScope::depend(this, [this](const AppCopy &) { restyle(); });
    restyle();
    relayout();
}

NoteCompanion::~NoteCompanion()
{
    // Disconnecting from qApp and stopping the timer first keeps a state change or timeout from
    // calling persist during destruction.
    disconnect(qApp, nullptr, this, nullptr);
    m_saveTimer->stop();
    if (m_dirty)
        save(SaveFrom::teardown);
    // The page first: it listens to the controller.
    delete m_page;
    delete m_controller;
}

void NoteCompanion::setPassage(NotePassage passage)
{
    m_passage = std::move(passage);
}

// ---- saving

void NoteCompanion::scheduleSave()
{
    m_dirty = true;
    m_saveTimer->start(kSaveDelay);
}

void NoteCompanion::persist()
{
    save(SaveFrom::pane);
}

void NoteCompanion::save(SaveFrom from)
{
    // Stopping the timer keeps a pending timeout from saving a second time after an immediate
    // save.
    m_saveTimer->stop();
    const NotePaneContent content{m_controller->text(), m_controller->spans(), m_ink, m_linked};
    const std::optional<Note> stored = m_note ? storedNote(m_profiles, m_note->id) : std::nullopt;
    // Cleared before the write is built; watchSave sets it again if the write fails.
    m_dirty = false;
    const std::optional<NotePaneSave> next = notePaneSave(content, m_note, stored, m_linkedBase, m_passage);
    // When notePaneSave gives nothing, for example a new pane still without text or ink, nothing
    // is written and the links stay as they are.
    if (!next)
        return;
    m_note = next->note;
    // Both lists take the saved note's links, so the next save starts from them.
    m_linked = m_linkedBase = next->note.linkedVerses.value_or(QList<VerseReference>{});
    // A pane going with its page builds no chips: the widgets around it may be half gone.
    if (from == SaveFrom::pane) {
        m_chips->setReferences(m_linked);
        relayout();
    }
    if (!m_profiles)
        return;
    // A note not stored yet is added; one already stored is updated.
    auto task = next->isNew ? m_profiles->addNote(next->note) : m_profiles->updateNote(next->note);
    // Only pane saves watch the result; at teardown the task runs unobserved.
    if (from == SaveFrom::pane)
        fireAndForget(watchSave(std::move(task)), QStringLiteral("Note pane: "));
    else
        fireAndForget(std::move(task), QStringLiteral("Note pane: "));
}

QCoro::Task<> NoteCompanion::watchSave(QCoro::Task<SaveResult> save)
{
    // Alive tells whether the pane was destroyed while the write was pending; if so, nothing on it
    // is touched.
    const Alive alive(this);
    const SaveResult result = co_await save;
    if (!alive)
        co_return;
    showSaveFailure(result.error);
    // Not on disk: the next save, or closing the pane, tries again.
    if (!result.saved())
        m_dirty = true;
}

void NoteCompanion::showSaveFailure(const QString &reason)
{
    m_saveFailure = reason;
    // The reason is kept so restyle can rebuild the message after a theme or copy change; an empty
    // reason hides the label.
    m_failure->setText(reason.isEmpty() ? QString() : AppCopyScope::of(this).noteNotSaved(reason));
    m_failure->setVisible(!reason.isEmpty());
}

// ---- changes

void NoteCompanion::inkChanged(const Handwriting &ink)
{
    m_ink = nonEmpty(ink);
    scheduleSave();
}

void NoteCompanion::chooseTool(NoteTool tool)
{
    m_tool = tool;
    m_page->setTool(tool);
    m_formatBar->setTool(tool);
    // Drawing takes the keyboard away from the text.
    if (tool != NoteTool::text && m_page->textField()->hasFocus())
        m_page->textField()->clearFocus();
}

void NoteCompanion::chooseColor(std::optional<qint64> colorValue)
{
    // Without a colour value the ink colour stays as it was, but colorCommand still receives the
    // empty value for the text.
    if (colorValue) {
        m_inkColor = *colorValue;
        m_page->setInkColor(m_inkColor);
    }
    colorCommand(*m_controller, colorValue);
    m_formatBar->setStyle(m_controller->typingStyle());
    scheduleSave();
}

void NoteCompanion::toggleUnderline()
{
    underlineCommand(*m_controller);
    m_formatBar->setStyle(m_controller->typingStyle());
    scheduleSave();
}

QWidget *NoteCompanion::textField() const
{
    return m_page->textField();
}

void NoteCompanion::focusText()
{
    m_controller->setSelection(TextSelection::collapsed(int(m_controller->text().size())));
    m_page->textField()->setFocus(Qt::OtherFocusReason);
}

void NoteCompanion::insertBlock(const QString &block, const VerseReference &reference)
{
    const QString text = m_controller->text();
    const TextSelection selection = m_controller->selection();
    // The block goes after the selection's end, clamped to the text, or at the end when there is
    // no valid selection. For example, with text "ab" and the caret at 2, inserted is "\n" + block
    // + "\n", and the caret lands at 2 + 2 + the block's length.
    const int at = selection.isValid() ? std::clamp(selection.end(), 0, int(text.size())) : int(text.size());
    const QString before = text.left(at);
    QString inserted;
    if (!before.isEmpty() && !before.endsWith(u'\n'))
        inserted += u'\n';
    inserted += block + u'\n';
    // One edit of the text, as typing would make it: the spans follow and the change is saved.
    m_controller->setValue(before + inserted + text.mid(at), TextSelection::collapsed(at + int(inserted.size())));
    // A verse that is already linked is not added again, so the chips and layout stay unchanged.
    if (!linksVerse(m_linked, reference)) {
        m_linked.append(reference);
        m_chips->setReferences(m_linked);
        relayout();
    }
    scheduleSave();
}

// ---- layout

void NoteCompanion::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NoteCompanion::relayout()
{
    // notePaneParts chooses the visible parts from the pane's height and the keyboard; the chip
    // row also hides while the note links no verses.
    const NotePaneParts parts = notePaneParts(height(), keyboardUp(this));
    m_chips->setVisible(parts.linkedRow && !m_linked.isEmpty());
    m_formatBar->setVisible(parts.toolBar);
    m_formatBar->setCompact(parts.compactToolBar);
}

void NoteCompanion::restyle()
{
    const ThemeData &theme = themeOf(this);
    m_page->setBaseStyle(baseStyle(theme));
    QPalette palette = m_failure->palette();
    palette.setColor(QPalette::WindowText, argbColor(theme.colors.error));
    QColor tint = argbColor(theme.colors.error);
    // The failure label's background is the error colour at 8% opacity.
    tint.setAlphaF(0.08f);
    palette.setColor(QPalette::Window, tint);
    m_failure->setPalette(palette);
    // Rebuilt so the message follows the current theme and copy.
    showSaveFailure(m_saveFailure);
}

} // namespace ostrel
