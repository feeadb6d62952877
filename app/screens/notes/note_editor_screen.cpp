/*
 * Builds the note editor page as a column of app bar, format bar and note page, all driven by one
 * NoteEditorSession that holds the text controller, ink, photos and dirty flag. The page and
 * format bar report edits to the session through callbacks; the screen turns bar taps into session
 * calls and shows their outcomes as snack bar messages. Unsaved changes are saved from the back
 * guard, on application quit and in the destructor; any save not refused as empty clears the dirty
 * flag, so later paths find nothing left to save. The photo and share coroutines check an Alive
 * guard after each wait, and delete waits through guarded.
 */
#include "app/screens/notes/note_editor_screen.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/note_text_controller.h"
#include "app/platform/image_picker.h"
#include "app/platform/private_file.h"
#include "app/platform/share_sheet.h"
#include "app/screens/notes/note_delete_dialog.h"
#include "app/screens/notes/note_editor_session.h"
#include "app/screens/notes/note_ink_png.h"
#include "app/screens/reader/open_reader.h"
#include "app/screens/screen_services.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/note/note_commands.h"
#include "app/widgets/note/note_format_bar.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/note/note_text_field.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {

constexpr double kBaseFontSize = 18;
constexpr double kBaseLineHeight = 1.6;
// Every share writes the ink picture under this one name through savePrivateFile.
const QString kInkFileName = QStringLiteral("note-ink.png");
const QString kInkMimeType = QStringLiteral("image/png");

// The style the page's text starts from; restyle builds it again on a theme change, so its colour
// follows the theme's onSurface.
TextStyle baseStyle(const ThemeData &theme)
{
    return makeTextStyle(kBaseFontSize, 400, theme.colors.onSurface, kBaseLineHeight);
}

} // namespace

NoteEditorScreen::NoteEditorScreen(const ScreenServices &services, NoteEditorInputs inputs, QWidget *parent)
    : QWidget(parent), m_services(services), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("note-editor"));
    // The session is a child of the screen, so it still exists in the destructor body, which saves
    // through it.
    m_session = new NoteEditorSession(services.profiles, services.clock, m_inputs.note, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title starts empty and is set in retranslate.
    m_bar = new PageAppBar(QString(), this);
    m_share = makeIconButton(QStringLiteral("note-share"), QStringLiteral("share"));
    // The share coroutine is started and not awaited, so the click handler returns at once.
    connect(m_share, &QToolButton::clicked, this, [this] { fireAndForget(shareNote(), QStringLiteral("Note editor: ")); });
    m_bar->addAction(m_share);
    m_copy = addAction(QStringLiteral("note-copy"), QStringLiteral("content_copy"), &NoteEditorScreen::copyNote);
    m_bible = addAction(QStringLiteral("noteBibleToggle"), QStringLiteral("menu_book"), &NoteEditorScreen::openWithBible);
    // isNew depends only on whether a note was passed in, so a new note gets no delete button even
    // after its first save; m_delete then stays null, and retranslate checks for that.
    if (!m_session->isNew()) {
        m_delete = makeIconButton(QStringLiteral("note-delete"), QStringLiteral("delete_outline"));
        connect(m_delete, &QToolButton::clicked, this,
                [this] { fireAndForget(deleteNote(), QStringLiteral("Note editor: ")); });
        m_bar->addAction(m_delete);
    }
    m_save = new PushButton;
    m_save->setObjectName(QStringLiteral("note-save"));
    // Tab focus only: clicking Save leaves the keyboard focus in the text.
    m_save->setFocusPolicy(Qt::TabFocus);
    // Called with the defaults, so a successful save also closes the editor.
    connect(m_save, &QPushButton::clicked, this, [this] { saveNote(); });
    m_bar->addAction(m_save);
    column->addWidget(m_bar);

    NoteFormatBar::Actions actions;
    actions.onTool = [this](NoteTool tool) { chooseTool(tool); };
    actions.onColor = [this](std::optional<qint64> color) { chooseColor(color); };
    actions.onUnderline = [this] { toggleUnderline(); };
    actions.onUndo = [this] { m_page->undo(); };
    actions.onPhoto = [this] { fireAndForget(addPhoto(), QStringLiteral("Note editor: ")); };
    NoteTextController *controller = m_session->controller();
    m_formatBar = new NoteFormatBar(controller->typingStyle(), m_tool, false, std::move(actions));
    // Each edit or caret move in the controller refreshes the format bar's style buttons to the
    // style at the caret.
    connect(controller, &NoteTextController::valueChanged, this,
            [this, controller] { m_formatBar->setStyle(controller->typingStyle()); });
    column->addWidget(m_formatBar);

    NotePage::Callbacks callbacks;
    // Ink and photo changes made on the page reach the session, which marks itself changed.
    callbacks.onInkChanged = [this](const Handwriting &ink) { m_session->setInk(ink); };
    callbacks.onPhotosChanged = [this](const QList<NotePhoto> &photos) { m_session->setPhotos(photos); };
    // The page edits the same controller the session saves from, so the session never has to copy
    // text out of the widget.
    m_page = new NotePage(controller, baseStyle(themeOf(this)), std::move(callbacks));
    // The page starts with the ink and photos the session took from the opened note.
    m_page->setInk(m_session->ink());
    m_page->setPhotos(m_session->photos());
    column->addWidget(m_page, 1);
    // The page hands the focus it is given to the text: typing goes into the note at once.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_page->textField());

    // Leaving by a back request saves quietly what is unsaved; an empty new note is dropped.
    setBackGuard(this, [this] {
        // No pop, since the back request is already leaving the page; quiet, so an empty note
        // raises no message. The guard returns true whether or not anything was saved.
        if (m_session->isDirty())
            saveNote(false, true);
        return true;
    });
    // Closing the window is how a desktop user leaves: unsaved changes are saved then too, and
    // the store writes them before the process ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // Same quiet save as on back; a clean session skips it.
        if (m_session->isDirty())
            saveNote(false, true);
    });
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    // Ctrl+S works only while the focus is inside this editor, so another page on the stack cannot
    // trigger this save.
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    // Like the Save button, Ctrl+S closes the editor after a successful save.
    connect(saveKey, &QShortcut::activated, this, [this] { saveNote(); });

    // Each scope calls back when its value changes; the two calls below apply the current language
    // and keyboard state once now.
    KeyboardScope::depend(this, [this](const KeyboardState &) { relayout(); });
    ThemeScope::depend(this, [this](const ThemeData &) { restyle(); });
    AppCopyScope::depend(this, [this](const AppCopy &) { retranslate(); });
    retranslate();
    relayout();
}

NoteEditorScreen::~NoteEditorScreen()
{
    // The quit handler is detached first, so it can no longer reach this screen while it is torn
    // down.
    disconnect(qApp, nullptr, this, nullptr);
    // Taken off its stack some other way than back (a tab reset, the window going): what is
    // unsaved is saved all the same.
    if (m_session->isDirty())
        m_session->save(true);
    // The page first: it listens to the session's controller.
    delete m_page;
    // Cleared so no later code sees the deleted page.
    m_page = nullptr;
}

void NoteEditorScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opened from somewhere that held no focus on the stack: the caret still shows in the text.
    if (!m_focusTaken) {
        // Only the first show places the focus; coming back to the editor later leaves the focus
        // where it is.
        m_focusTaken = true;
        m_page->textField()->setFocus(Qt::OtherFocusReason);
    }
}

// Makes an app bar button that calls the given member function on this screen when clicked.
QToolButton *NoteEditorScreen::addAction(const QString &key, const QString &icon, void (NoteEditorScreen::*action)())
{
    QToolButton *button = makeIconButton(key, icon);
    connect(button, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
    m_bar->addAction(button);
    return button;
}

void NoteEditorScreen::retranslate()
{
    const AppCopy copy = AppCopyScope::of(this);
    // The title follows isNew, so a new note keeps the new-note title after its first save.
    m_bar->setTitle(m_session->isNew() ? copy.newNote() : copy.editNote());
    m_share->setToolTip(copy.shareNote());
    m_copy->setToolTip(copy.copyNote());
    m_bible->setToolTip(copy.showBible());
    if (m_delete)
        m_delete->setToolTip(copy.deleteNote());
    m_save->setText(copy.save());
    // The tooltip names the key in the platform's own notation, for example "Save (Ctrl+S)" where
    // Save is Ctrl+S.
    m_save->setToolTip(copy.save() + QStringLiteral(" (") + QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText) +
                       QStringLiteral(")"));
}

void NoteEditorScreen::restyle()
{
    m_page->setBaseStyle(baseStyle(themeOf(this)));
}

void NoteEditorScreen::relayout()
{
    // With the on-screen keyboard up, the format bar switches to its compact form.
    m_formatBar->setCompact(keyboardUp(this));
}

void NoteEditorScreen::showMessage(const QString &text)
{
    OverlayHost::of(this)->showSnackBar(text);
}

// ---- tool bar commands

void NoteEditorScreen::chooseTool(NoteTool tool)
{
    // The page and the format bar are both told, so they show the same tool.
    m_tool = tool;
    m_page->setTool(tool);
    m_formatBar->setTool(tool);
    // Drawing takes the keyboard away from the text.
    if (tool != NoteTool::text && m_page->textField()->hasFocus())
        m_page->textField()->clearFocus();
}

void NoteEditorScreen::chooseColor(std::optional<qint64> colorValue)
{
    // A colour value goes to the ink as well as to the text; with none, the ink keeps its colour
    // and only the text command gets the empty value.
    if (colorValue)
        m_page->setInkColor(*colorValue);
    colorCommand(*m_session->controller(), colorValue);
    m_formatBar->setStyle(m_session->controller()->typingStyle());
    // Marks the session changed here too, rather than waiting for a signal from the controller.
    m_session->markChanged();
}

void NoteEditorScreen::toggleUnderline()
{
    // The format bar's style is read back from the controller after the command, so the button
    // shows the state that resulted.
    underlineCommand(*m_session->controller());
    m_formatBar->setStyle(m_session->controller()->typingStyle());
    m_session->markChanged();
}

// ---- actions

void NoteEditorScreen::saveNote(bool pop, bool quiet)
{
    // Only an empty outcome keeps the editor open; added, updated and gone all go on to the pop.
    // Example: a new note holding only spaces, with no ink or photo, gives empty, and a message
    // appears unless quiet.
    if (m_session->save(true) == NoteEditorSession::SaveOutcome::empty) {
        if (!quiet)
            showMessage(AppCopyScope::of(this).needNoteContent());
        return;
    }
    // Off any page stack, nothing closes.
    if (pop) {
        if (PageStack *stack = PageStack::of(this))
            stack->pop();
    }
}

QCoro::Task<> NoteEditorScreen::addPhoto()
{
    // The guard records whether this screen still exists once the picker returns.
    const Alive alive(this);
    auto pick = ImagePicker::instance().pickImage(this);
    const std::optional<QString> path = co_await pick;
    // A cancelled picker gives no path, so nothing changes.
    if (!alive || !path)
        co_return;
    switch (m_session->addPhotoFile(*path)) {
    case NoteEditorSession::PhotoOutcome::added:
        // addPhotoFile changed only the session's list, so the page is handed the new list here.
        m_page->setPhotos(m_session->photos());
        break;
    case NoteEditorSession::PhotoOutcome::tooLarge:
        showMessage(AppCopyScope::of(this).photoTooBig());
        break;
    case NoteEditorSession::PhotoOutcome::unreadable:
        showMessage(AppCopyScope::of(this).photoUnreadable());
        break;
    case NoteEditorSession::PhotoOutcome::notPicture:
        showMessage(AppCopyScope::of(this).photoNotPicture());
        break;
    }
}

void NoteEditorScreen::copyNote()
{
    const AppCopy copy = AppCopyScope::of(this);
    // A note with only ink copies the handwriting word rather than an empty string.
    QApplication::clipboard()->setText(m_session->sheetText(copy));
    showMessage(copy.noteCopied());
}

QCoro::Task<> NoteEditorScreen::shareNote()
{
    const Alive alive(this);
    const AppCopy copy = AppCopyScope::of(this);
    QList<ShareFile> files;
    QString image;
    // The session's ink is none whenever it would be empty, so a note without strokes shares text
    // only.
    if (const std::optional<Handwriting> &ink = m_session->ink()) {
        const QByteArray png = noteInkPng(*ink);
        // An empty PNG, where the picture could not be made or encoded, is handled as a failed
        // write with its own error text.
        const PrivateFileResult written = png.isEmpty() ? PrivateFileResult{std::nullopt, QStringLiteral("no image")}
                                                        : savePrivateFile(kInkFileName, png);
        if (written.path) {
            image = *written.path;
            files.append({image, kInkMimeType});
        } else {
            // Sharing goes on with the text alone.
            debugLog(QStringLiteral("Note share: the ink image was left out: ") + written.error);
        }
    }
    auto sharing = ShareSheet::instance().share(m_session->sheetText(copy), files);
    const ShareResult shared = co_await sharing;
    // After the share sheet returns, the screen may already be gone; then no message is shown.
    if (!alive)
        co_return;
    switch (shared.way) {
    // Another program took the note; nothing is said.
    case ShareResult::Way::handedOver:
        break;
    case ShareResult::Way::copied:
        // Say only what happened: where no program showed the folder, where the image is.
        if (image.isEmpty())
            showMessage(copy.noteShareCopied());
        else if (shared.folderOpened)
            showMessage(copy.noteShareCopiedWithImage());
        else
            showMessage(copy.noteShareCopiedImageAt(QDir::toNativeSeparators(image)));
        break;
    case ShareResult::Way::failed:
        // Neither handing over nor the copy fallback succeeded.
        showMessage(copy.noteShareFailed());
        break;
    }
}

void NoteEditorScreen::openWithBible()
{
    PageStack *stack = PageStack::of(this);
    // save(false) also stores an empty note, so a new note is created and latestNote has one to
    // return; added, updated and gone all leave the session clean.
    m_session->save(false);
    // The stored copy brings links made elsewhere, and these decide the passage.
    const std::optional<Note> saved = m_session->latestNote();
    const NoteEditorSession::Passage passage = m_session->biblePassage(saved);
    // With no page stack, the note stays saved but no reader opens.
    if (!stack)
        return;
    ReaderRequest request;
    request.bookId = passage.bookId;
    request.chapter = passage.chapter;
    request.noteOpen = true;
    request.note = saved;
    // Because the save above left the session clean, the editor's destructor saves nothing more
    // when the reader replaces it.
    openReader(*stack, m_services, std::move(request), ReaderOpening::replace);
}

QCoro::Task<> NoteEditorScreen::deleteNote()
{
    // A new note has no stored note to delete.
    if (m_session->isNew())
        co_return;
    auto asked = guarded(this, confirmNoteDelete(this, AppCopyScope::of(this).deleteThisNote()));
    const std::optional<bool> confirmed = co_await asked;
    // No answer, or a No, leaves the note as it is.
    if (!confirmed || !*confirmed)
        co_return;
    // The session clears its dirty flag here, so the destructor that follows the pop does not save
    // the deleted note again.
    m_session->deleteNote();
    if (PageStack *stack = PageStack::of(this))
        stack->pop();
}

} // namespace ostrel
