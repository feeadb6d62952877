/*
 * Builds and drives the Bible reader page. The constructor makes the session and the verse
 * selection, then the key holder, app bar, chrome, Bible pane and note area, wires the session's
 * and selection's signals to widget updates, and starts the session last. Loads run from
 * ReaderSession signals into showLoading and showLoadResult, which fill ChapterColumns with the
 * base translation and one column for each further open translation. Input arrives through lambdas
 * handed to ReaderKeys, ReaderAppBar, ReaderChrome and ReaderBiblePane and is passed on to the
 * session, the selection or the note area. Each move between passages saves the note first, and a
 * move to another book swaps this page on the PageStack for a new ReaderScreen.
 */
#include "app/screens/reader/reader_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/platform/system_appearance.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/footnote_sheet.h"
#include "app/screens/reader/highlight_color_sheet.h"
#include "app/screens/reader/reader_app_bar.h"
#include "app/screens/reader/reader_bible_pane.h"
#include "app/screens/reader/reader_chrome.h"
#include "app/screens/reader/reader_keys.h"
#include "app/screens/reader/reader_note_area.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/reader/translation_panel.h"
#include "app/screens/reader/verse_action_bar.h"
#include "app/screens/reader/verse_selection.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/passage/reader_passage_panel.h"
#include "app/widgets/passage/reader_passage_sheet.h"
#include "app/widgets/reading/note_companion.h"
#include "app/widgets/reading/note_for_passage.h"
#include "app/widgets/reading/reading_workspace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// The tint of a selected verse: the light theme's primary at 15 %; on the dark theme its own
// primary, a little stronger, since the light one vanishes on navy.
constexpr qint64 kSelectionTint = 0x26062E62;
constexpr double kDarkSelectionOpacity = 0.22;

// The light theme takes the fixed tint unchanged. Any other brightness takes the theme's own
// primary and replaces its alpha with kDarkSelectionOpacity, so the hue follows the theme.
QColor selectionTint(const ThemeData &theme)
{
    if (theme.brightness == Brightness::light)
        return argbColor(kSelectionTint);
    QColor tint = argbColor(theme.colors.primary);
    tint.setAlphaF(kDarkSelectionOpacity);
    return tint;
}

} // namespace

// m_selection takes m_session, so it must be built after it. The header declares m_session first,
// which keeps this initializer order valid. The copy lambda looks up the copy on each call, so it
// follows the current language.
ReaderScreen::ReaderScreen(const ScreenServices &services, ReaderInputs inputs, QWidget *parent)
    : QWidget(parent),
      m_session(new ReaderSession(services, inputs, this)),
      m_selection(new VerseSelection(m_session, [this] { return AppCopyScope::of(this); }, this))
{
    setObjectName(QStringLiteral("reader-screen"));
    // Esc lets go of a selection, a menu or a search, never of the page.
    setKeptOnEscape(this);
    // This is read once, before buildWidgets, because ReaderChrome and ReaderBiblePane take the
    // value when they are constructed.
    m_reducedMotion = SystemAppearance().reducedMotion();
    buildWidgets();
    // buildWidgets must run first: the note area takes m_keys, m_biblePane, m_columns and
    // m_chrome, which stay nullptr until it has run.
    m_notes = new ReaderNoteArea({m_session, this, m_keys, m_biblePane, m_columns, m_chrome,
                                  [this](const VerseReference &reference) { goToReference(reference); }},
                                 inputs.note, this);
    // Connections come after the note area exists, because passageChanged leads to updatePassage,
    // which calls m_notes.
    connectSession();
    KeyboardScope::depend(this, [this](const KeyboardState &) {
        m_chrome->updateBars();
        m_chrome->layOutBody();
    });
    m_chrome->updateTranslations();
    // The chrome's and the note's titles show the requested passage before the session starts
    // loading.
    updatePassage();
    // While the page is not yet visible, open() neither focuses the note's text nor restores the
    // place. showEvent hands the focus over on the first show.
    if (inputs.noteOpen)
        m_notes->open();
    m_chrome->updateBars();
    // The session starts last, so anything it emits finds every widget and connection in place.
    m_session->start();
}

ReaderScreen::~ReaderScreen() = default;

const std::optional<Chapter> &ReaderScreen::chapter() const
{
    return m_session->chapter();
}

NoteCompanion *ReaderScreen::notePane() const
{
    return m_notes->pane();
}

bool ReaderScreen::noteOpen() const
{
    return m_notes->isOpen();
}

// Widgets are made in dependency order: the key holder first, because it parents the app bar and
// chrome. The lambdas below read m_columns, m_panelArea and m_notes, which are set later, so they
// hold only once construction ends.
void ReaderScreen::buildWidgets()
{
    // The focus holder wraps the whole page; the page hands it the focus it is given.
    m_keys = new ReaderKeys({[this](int direction) { goToChapter(m_session->chapterNumber() + direction); },
                             [this](QAbstractSlider::SliderAction scroll) {
                                 // Without a verse cursor, the arrow keys land here and scroll the
                                 // text through its scroll bar.
                                 m_columns->verticalScrollBar()->triggerAction(scroll);
                             },
                             [this](int steps, bool extend) { return moveVerseCursor(steps, extend); },
                             [this] { toggleVerseAtCursor(); },
                             [this] {
                                 // Clearing drops the verse selection, the cursor and any dragged
                                 // text selections together.
                                 m_selection->clear();
                                 m_selection->removeCursor();
                                 m_columns->clearTextSelections();
                             },
                             [this] {
                                 // The note workspace is nullptr in this list while the note is
                                 // closed.
                                 return QList<QWidget *>{m_appBar, m_chrome->sidePanel(), m_biblePane,
                                                         m_notes->workspace(), m_chrome->bottomColumn()};
                             }},
                            this);
    // Focus given to the page goes to m_keys. ReaderNoteArea moves this proxy to the note's text
    // while the note is open and back to m_keys on closing.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_keys);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_keys);

    // The panel toggle reads m_panelArea, which is assigned only after the Bible pane below is
    // built.
    m_appBar = new ReaderAppBar({[this] { goBack(); }, [this] { m_chrome->toggleBookList(); },
                                 [this] { m_chrome->setPanelOpen(!m_panelArea->isOpen()); }, [this] { openPicker(); },
                                 [this] { goHome(); }, [this] { m_notes->toggle(); },
                                 [this] { return m_chrome->menuEntries(); },
                                 [this](const QString &value) { handleMenuAction(value); }},
                                m_keys);
    // The grouped callbacks serve the verse action bar: clear, copy, bookmark, pick a colour (a
    // coroutine that runs on without being awaited) and add to note. The last lambda tells whether
    // any verse is selected.
    m_chrome = new ReaderChrome({this, m_session, m_keys, m_appBar, m_reducedMotion,
                                 [this](const BookMeta &book, int chapter) { selectPassage(book, chapter); },
                                 [this](int direction) { goToChapter(m_session->chapterNumber() + direction); },
                                 {[this] { m_selection->clear(); }, [this] { m_selection->copyVerses(); },
                                  [this] { m_selection->bookmark(); },
                                  [this] { fireAndForget(chooseColor(), QStringLiteral("Reader: ")); },
                                  [this] { addSelectedToNote(); }},
                                 [this] { return !m_selection->isEmpty(); }},
                                m_keys);
    auto *column = new QVBoxLayout(m_keys);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    // Stretch 1 gives the chrome all the height the app bar leaves.
    column->addWidget(m_chrome, 1);
    // The translation panel starts closed: it is made when first opened.
    m_biblePane = new ReaderBiblePane(
        [this] {
            // The panel is filled with the session's translation lists as they stand when it is
            // first opened.
            auto *panel = new TranslationPanel(
                {[this](const QString &id) { fireAndForget(m_session->setBase(id), QStringLiteral("Reader: ")); },
                 [this](const QString &id) {
                     fireAndForget(m_session->toggleTranslation(id), QStringLiteral("Reader: "));
                 },
                 [this] { m_chrome->setPanelOpen(false); }},
                m_panelArea);
            panel->setTranslations(m_session->offeredTranslations(), m_session->baseCapableTranslations(),
                                   m_session->openTranslations(), m_session->labels());
            m_chrome->tabAfterAppBar(panel);
            return panel;
        },
        {[this](const QString &number) { return highlight(number); },
         [this](const QString &number) { return m_selection->isBookmarked(number); },
         [this](const QString &number) {
             // One kind of selection at a time: verses, or a dragged text.
             m_columns->clearTextSelections();
             m_selection->toggle(number);
         },
         [this](const Footnote &footnote) { showFootnote(footnote); }},
        m_reducedMotion, m_chrome);
    // The columns and the panel area live inside the Bible pane, so they can only be fetched once
    // it exists. The chrome gets them next.
    m_columns = m_biblePane->columns();
    m_panelArea = m_biblePane->panelArea();
    connect(m_columns, &ChapterColumns::scrolled, this, &ReaderScreen::onScroll);
    connect(m_columns, &ChapterColumns::textSelectionStarted, this, [this] { m_selection->clear(); });
    m_chrome->setBiblePane(m_biblePane, m_columns, m_panelArea);
    for (QWidget *part : {static_cast<QWidget *>(m_appBar), static_cast<QWidget *>(m_panelArea)})
        m_keys->takeFocusBackFrom(part);

    // Ctrl+C copies the selected verses in their copy form (a dragged text copies itself: the
    // two never stand at once).
    m_copyVerses = new QAction(this);
    m_copyVerses->setObjectName(QStringLiteral("reader-copy-verses"));
    m_copyVerses->setShortcut(QKeySequence::Copy);
    // The shortcut fires only while the focus is somewhere in this page. It stays disabled until
    // selectionChanged finds selected verses.
    m_copyVerses->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_copyVerses->setEnabled(false);
    connect(m_copyVerses, &QAction::triggered, this, [this] { m_selection->copyVerses(); });
    addAction(m_copyVerses);
}

void ReaderScreen::connectSession()
{
    connect(m_session, &ReaderSession::loadStarted, this, &ReaderScreen::showLoading);
    connect(m_session, &ReaderSession::loadFinished, this, &ReaderScreen::showLoadResult);
    connect(m_session, &ReaderSession::passageChanged, this, &ReaderScreen::updatePassage);
    connect(m_session, &ReaderSession::translationsChanged, m_chrome, &ReaderChrome::updateTranslations);
    // The session asks for a refocus. The columns receive the focus verse together with its
    // sequence number.
    connect(m_session, &ReaderSession::refocusRequested, this,
            [this] { m_columns->refocus(m_session->focusVerse(), m_session->focusSeq()); });
    connect(m_selection, &VerseSelection::changed, this, &ReaderScreen::selectionChanged);
    connect(m_selection, &VerseSelection::message, m_chrome, &ReaderChrome::showMessage);
    // Only the cursor's new verse matters to the columns; the previous one is ignored.
    connect(m_selection, &VerseSelection::cursorMoved, this,
            [this](const std::optional<QString> &, const std::optional<QString> &to) { m_columns->setCursorVerse(to); });
    // Without a profile service, profile changes are never listened to.
    if (ProfileService *profiles = m_session->profiles()) {
        connect(profiles, &ProfileService::partsChanged, this,
                [this](ProfileService::Changes parts) { profileChanged(int(parts)); });
    }
}

void ReaderScreen::showLoading()
{
    // The old chapter goes at once; the list stands at its top for the new one.
    m_columns->clear();
    m_biblePane->showLoading();
}

void ReaderScreen::showLoadResult()
{
    // A failed load still updates the passage and emits loadFinished, so anyone waiting learns the
    // load ended.
    if (!m_session->chapter()) {
        m_columns->clear();
        m_biblePane->showFailed();
        updatePassage();
        emit loadFinished();
        return;
    }
    const QStringList &open = m_session->openTranslations();
    const ShippedTranslations &labels = m_session->labels();
    // The first open translation is the base and shows the session's chapter. Each further one
    // takes its parallel chapter by id through value(). For example, open = [A, B, C] makes three
    // columns: A with the chapter, B and C with their parallel entries.
    QList<ChapterColumns::Column> columns{{open.first(), m_session->chapter(), labels.label(open.first())}};
    for (qsizetype i = 1; i < open.size(); ++i)
        columns.append({open[i], m_session->parallel().value(open[i]), labels.label(open[i])});
    m_columns->setColumns(columns, m_session->chapterNumber(), m_session->focusVerse(), m_session->focusSeq(), m_chrome->isWide());
    // A saved reading position is taken once and overrides the focus start. A position with no
    // verse passes an empty verse number.
    if (const std::optional<ReadingPosition> resume = m_session->takeResumePlace())
        m_columns->baseText()->setStartPlace({resume->verse.value_or(QString()), 0}, resume->scrollOffset);
    m_chrome->restartScroll();
    m_biblePane->showColumns();
    updatePassage();
    m_chrome->updateSidePanel();
    emit loadFinished();
}

void ReaderScreen::onScroll(double offset)
{
    // The session records every scroll, even while loading. The chrome reacts only once a chapter
    // is shown.
    m_session->scrolled(offset, m_columns->firstVisibleVerse());
    if (m_session->isLoading() || !m_session->chapter())
        return;
    m_chrome->scrolled(offset);
}

void ReaderScreen::updatePassage()
{
    m_chrome->updatePassage();
    m_notes->updatePassage();
}

void ReaderScreen::profileChanged(int parts)
{
    // The flags travel as an int and are rebuilt here. Only bookmark, highlight or profile changes
    // repaint the columns and refresh the action bar's state.
    const auto changes = ProfileService::Changes::fromInt(parts);
    if (changes & (ProfileService::Change::bookmarks | ProfileService::Change::highlights |
                   ProfileService::Change::profile)) {
        m_columns->refresh();
        m_chrome->actionBar()->setState(m_selection->count(), m_selection->allBookmarked());
    }
}

void ReaderScreen::selectionChanged(const QStringList &numbers)
{
    // Only the verses whose state changed are repainted.
    for (const QString &number : numbers)
        m_columns->refreshVerse(number);
    m_copyVerses->setEnabled(!m_selection->isEmpty());
    m_chrome->selectionChanged(m_selection->count(), m_selection->allBookmarked());
}

std::optional<QColor> ReaderScreen::highlight(const QString &number) const
{
    const ThemeData &theme = themeOf(this);
    // A selected verse shows the selection tint even when it is underlined. Without a profile
    // service or an underline, the verse gets no colour.
    if (m_selection->contains(number))
        return selectionTint(theme);
    ProfileService *profiles = m_session->profiles();
    if (!profiles)
        return std::nullopt;
    if (const std::optional<Underline> underline = profiles->getUnderline(m_session->referenceOf(number)))
        return argbColor(AppTheme::getHighlightColor(highlightColorName(underline->color), theme.brightness));
    return std::nullopt;
}

bool ReaderScreen::moveVerseCursor(int steps, bool extend)
{
    // Returning false means the keys were not used for the cursor.
    if (!m_selection->cursor()) {
        // Without a cursor the arrows scroll; extending starts at the first verse in view.
        const std::optional<QString> first = m_columns->firstVisibleVerse();
        if (!extend || !first)
            return false;
        m_selection->placeCursor(*first);
        // Example: with no cursor and verse 5 first in view, extending places the cursor on 5 and
        // sets steps to 0, so the pressed step is not applied on top of it.
        steps = 0;
    }
    if (extend)
        m_columns->clearTextSelections();
    return m_selection->moveCursor(steps, extend);
}

void ReaderScreen::toggleVerseAtCursor()
{
    if (!m_selection->cursor()) {
        const std::optional<QString> first = m_columns->firstVisibleVerse();
        // With no cursor and no verse in view, nothing is toggled.
        if (!first)
            return;
        m_selection->placeCursor(*first);
    }
    m_columns->clearTextSelections();
    m_selection->toggleAtCursor();
}

// ---- moves

void ReaderScreen::goToChapter(int number)
{
    // The note being written belongs to the chapter it was written beside: saved before the
    // passage changes.
    m_notes->persist();
    // The note is saved even when the move is refused. The pane follows only when the session
    // accepted the move.
    if (m_session->goToChapter(number))
        m_notes->followChapter();
}

void ReaderScreen::selectPassage(const BookMeta &book, int chapter)
{
    // Choosing the passage already shown does nothing, not even a save.
    if (book.id == m_session->bookId() && chapter == m_session->chapterNumber())
        return;
    m_notes->persist();
    std::optional<ReaderInputs> next = m_session->selectPassage(book, chapter, m_notes->isOpen());
    // nullopt means the session moved within this book in place. Otherwise it returns the inputs
    // for a new reader.
    if (!next) {
        m_notes->followChapter();
        // The focus stays with the reader's keys, not in the panel's search field.
        m_keys->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Another book with the note open: the new reader opens on the new chapter's note, or on
    // a new one.
    ProfileService *profiles = m_session->profiles();
    // The new reader opens on the target chapter's note, not on the note being written, unlike
    // goToReference.
    next->note = profiles ? noteForPassage(*profiles, book.id, chapter) : std::nullopt;
    replaceWith(std::move(*next));
}

void ReaderScreen::goToReference(const VerseReference &reference)
{
    // The Bible shows again for a same-book link even before the session resolves it.
    if (reference.bookId == m_session->bookId())
        m_notes->showBible();
    std::optional<ReaderInputs> next = m_session->goToReference(reference);
    if (!next)
        return;
    // Another book: the pane opens there on the same note.
    m_notes->persist();
    // Read after persist, so the pane's saved note is preferred over the note the area was opened
    // with.
    next->note = m_notes->currentNote();
    replaceWith(std::move(*next));
}

void ReaderScreen::replaceWith(ReaderInputs inputs)
{
    PageStack *stack = PageStack::of(this);
    // Without a page stack the page stays as it is.
    if (!stack)
        return;
    stack->replacePage(new ReaderScreen(m_session->services(), std::move(inputs)));
}

void ReaderScreen::openPicker(PickerStep step)
{
    // The picker needs a known book, either the loaded metadata or an entry in the Bible index.
    if (!m_session->book() && !m_session->bible().getBookById(m_session->bookId()))
        return;
    if (m_chrome->isWide()) {
        // The panel beside the text may show already: it turns to what was asked for and
        // takes the keyboard, so the choice visibly opens.
        ReaderPassagePanel *panel = m_chrome->showBookList();
        if (!panel)
            return;
        if (step == PickerStep::books)
            panel->showBooks();
        else if (step == PickerStep::chapters)
            panel->showReadingChapters();
        panel->focusStep();
        return;
    }
    // The sheet may choose after this page was replaced or destroyed; the guarded pointer drops
    // the choice then.
    const QPointer<ReaderScreen> self(this);
    ReaderPassageSheet::open(
        this, m_session->bookId(), m_session->chapterNumber(),
        [self](const BookMeta &book, int chapter) {
            if (self)
                self->selectPassage(book, chapter);
        },
        &m_session->bible());
}

void ReaderScreen::goHome()
{
    PageStack *stack = PageStack::of(this);
    // Pops back to the first page only when there is something to pop.
    if (stack && stack->canPop())
        stack->popUntil(stack->firstPage());
}

void ReaderScreen::goBack()
{
    if (PageStack *stack = PageStack::of(this))
        stack->maybePop();
}

// ---- the note pane

QString ReaderScreen::chapterTitle() const
{
    return readerChapterTitle(*m_session, AppCopyScope::of(this));
}

void ReaderScreen::addSelectedToNote()
{
    // Nothing selected, or nothing taken, means the note is not opened.
    std::optional<VerseSelection::NoteBlock> taken = m_selection->takeForNote();
    if (!taken)
        return;
    m_notes->addBlock(std::move(taken->block), taken->reference,
                      [this] { m_chrome->showMessage(AppCopyScope::of(this).versesInserted()); });
}

// ---- the menu, the colour sheet and footnotes

QCoro::Task<> ReaderScreen::chooseColor()
{
    // The page may be gone by the time the sheet answers; this is checked after the await.
    const Alive alive(this);
    OverlayHost *host = OverlayHost::of(this);
    SheetOptions options;
    options.objectName = QStringLiteral("verse-color-overlay");
    options.cornerRadius = 20;
    auto sheet = host->showSheet<HighlightChoice>(new HighlightColorSheet(this), options);
    const std::optional<HighlightChoice> choice = co_await sheet;
    if (!alive || !choice)
        co_return; // closed without a choice: nothing changes, the selection stays
    // A choice with no colour removes the colours of the selected verses.
    if (choice->color)
        m_selection->applyColor(*choice->color);
    else
        m_selection->removeColors();
}

void ReaderScreen::handleMenuAction(const QString &value)
{
    // Values not matched here are ignored.
    if (value == QStringLiteral("chapter")) {
        openPicker(PickerStep::chapters);
    } else if (value == QStringLiteral("book")) {
        openPicker(PickerStep::books);
    } else if (value == QStringLiteral("copy-chapter")) {
        copyChapter();
    } else if (value == QStringLiteral("toggle-read")) {
        ProfileService *profiles = m_session->profiles();
        if (!profiles)
            return;
        const QString bookId = m_session->bookId();
        const int chapter = m_session->chapterNumber();
        // The new state is the inverse of the current one. The message uses this value without
        // waiting for the save to finish.
        const bool read = !profiles->isChapterRead(bookId, chapter);
        fireAndForget(profiles->setChapterRead(bookId, chapter, read), QStringLiteral("Read mark not saved: "));
        const AppCopy copy = AppCopyScope::of(this);
        m_chrome->showMessage(read ? copy.chapterMarkedRead(chapterTitle()) : copy.chapterUnmarkedRead(chapterTitle()));
    }
}

void ReaderScreen::copyChapter()
{
    const std::optional<QString> text = m_session->chapterCopy();
    // When the session has no copy text, nothing reaches the clipboard.
    if (!text)
        return;
    QGuiApplication::clipboard()->setText(*text);
    m_chrome->showMessage(AppCopyScope::of(this).chapterCopied());
}

void ReaderScreen::showFootnote(const Footnote &footnote)
{
    SheetOptions options;
    options.objectName = QStringLiteral("footnote-overlay");
    options.cornerRadius = 20;
    OverlayHost::of(this)->openSheet(new FootnoteSheet(footnote, this), options);
}

// ---- events

void ReaderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Wideness is worked out before the bars, which depend on it.
    m_chrome->updateWide();
    m_chrome->updateBars();
}

void ReaderScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_chrome->updateWide();
    m_chrome->updateBars();
    m_chrome->updateCanGoBack();
    // Only the first show places the focus: on the note's text when the note opened with the page,
    // else on the reader's keys. Later shows leave the focus where it is.
    if (!m_focusTaken) {
        m_focusTaken = true;
        if (NoteCompanion *pane = m_notes->pane())
            pane->focusText();
        else
            m_keys->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace ostrel
