#include "app/screens/reader/reader_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/verse_block.h"
#include "app/platform/system_appearance.h"
#include "app/screens/reader/chapter_bar.h"
#include "app/screens/reader/chapter_bar_motion.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/footnote_sheet.h"
#include "app/screens/reader/highlight_color_sheet.h"
#include "app/screens/reader/reader_app_bar.h"
#include "app/screens/reader/reader_keys.h"
#include "app/screens/reader/reader_layout.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/reader/translation_button.h"
#include "app/screens/reader/translation_panel.h"
#include "app/screens/reader/verse_action_bar.h"
#include "app/screens/reader/verse_selection.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/alive.h"
#include "app/widget_tree/retire.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/kit/back_request.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/progress_spinner.h"
#include "app/widgets/passage/reader_passage_panel.h"
#include "app/widgets/passage/reader_passage_sheet.h"
#include "app/widgets/reading/note_companion.h"
#include "app/widgets/reading/note_for_passage.h"
#include "app/widgets/reading/reading_workspace.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// A spinner that shows at once would flash on every chapter turn: it waits this long.
constexpr std::chrono::milliseconds kSpinnerDelay{150};

// The tint of a selected verse: the light theme's primary at 15 %; on the dark theme its own
// primary, a little stronger, since the light one vanishes on navy.
constexpr qint64 kSelectionTint = 0x26062E62;
constexpr double kDarkSelectionOpacity = 0.22;

QColor selectionTint(const ThemeData &theme)
{
    if (theme.brightness == Brightness::light)
        return argbColor(kSelectionTint);
    QColor tint = argbColor(theme.colors.primary);
    tint.setAlphaF(kDarkSelectionOpacity);
    return tint;
}

} // namespace

// The part below the app bar; the reader places its parts by hand, since the chapter bar
// floats over the text on narrow windows.
class ReaderBody : public QWidget {
public:
    ReaderBody(ReaderScreen *reader, QWidget *parent) : QWidget(parent), m_reader(reader)
    {
        setObjectName(QStringLiteral("reader-body"));
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        m_reader->layOutBody();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), argbColor(themeOf(this).colors.surface));
    }

private:
    ReaderScreen *m_reader;
};

ReaderScreen::ReaderScreen(ReaderInputs inputs, QWidget *parent)
    : QWidget(parent),
      m_session(new ReaderSession(inputs, this)),
      m_selection(new VerseSelection(m_session, [this] { return AppCopyScope::of(this); }, this)),
      m_noteOpen(inputs.noteOpen),
      m_note(inputs.note)
{
    setObjectName(QStringLiteral("reader-screen"));
    // Esc lets go of a selection, a menu or a search, never of the page.
    setKeptOnEscape(this);
    m_reducedMotion = SystemAppearance().reducedMotion();
    buildWidgets();
    connectSession();
    KeyboardScope::depend(this, [this](const KeyboardState &) {
        updateChrome();
        layOutBody();
    });
    updateTranslations();
    updatePassage();
    if (m_noteOpen)
        showWorkspace();
    updateChrome();
    m_session->start();
}

ReaderScreen::~ReaderScreen()
{
    watchPresses(false);
}

const std::optional<Chapter> &ReaderScreen::chapter() const
{
    return m_session->chapter();
}

NoteCompanion *ReaderScreen::notePane() const
{
    return m_notePane;
}

void ReaderScreen::buildWidgets()
{
    // The focus holder wraps the whole page; the page hands it the focus it is given.
    m_keys = new ReaderKeys({[this](int direction) { goToChapter(m_session->chapterNumber() + direction); },
                             [this](QAbstractSlider::SliderAction scroll) {
                                 m_columns->verticalScrollBar()->triggerAction(scroll);
                             },
                             [this](int steps, bool extend) { return moveVerseCursor(steps, extend); },
                             [this] { toggleVerseAtCursor(); },
                             [this] {
                                 m_selection->clear();
                                 m_selection->removeCursor();
                                 m_columns->clearTextSelections();
                             },
                             [this] {
                                 return QList<QWidget *>{m_appBar, m_sidePanel.data(), m_biblePane,
                                                         m_workspace.data(), m_bottomColumn};
                             }},
                            this);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_keys);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_keys);

    m_appBar = new ReaderAppBar({[this] { goBack(); }, [this] {
                                     m_bookListHidden = !m_bookListHidden;
                                     updateSidePanel();
                                 },
                                 [this] { setPanelOpen(!m_panelArea->isOpen()); }, [this] { openPicker(); },
                                 [this] { goHome(); }, [this] { openNote(); },
                                 [this] {
                                     const AppCopy copy = AppCopyScope::of(this);
                                     ProfileService *profiles = m_session->profiles();
                                     const bool read = profiles && profiles->isChapterRead(m_session->bookId(),
                                                                                            m_session->chapterNumber());
                                     return QList<ReaderAppBar::MenuEntry>{
                                         {QStringLiteral("chapter"), copy.chooseChapter(), QStringLiteral("reader-menu-chapter")},
                                         {QStringLiteral("book"), copy.chooseBook(), QStringLiteral("reader-menu-book")},
                                         {QStringLiteral("copy-chapter"), copy.copyChapter(),
                                          QStringLiteral("reader-menu-copy-chapter")},
                                         {QStringLiteral("toggle-read"), read ? copy.unmarkChapterRead() : copy.markChapterRead(),
                                          QStringLiteral("reader-mark-read")},
                                     };
                                 },
                                 [this](const QString &value) { handleMenuAction(value); }},
                                m_keys);
    m_body = new ReaderBody(this, m_keys);
    auto *column = new QVBoxLayout(m_keys);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_body, 1);

    // The Bible pane: the translation panel's area over the chapter, which is a spinner while
    // loading, the failure message, or the columns.
    m_biblePane = new QWidget(m_body);
    m_biblePane->setObjectName(QStringLiteral("reader-bible-pane"));
    auto *pane = new QVBoxLayout(m_biblePane);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    // The translation panel starts closed: it is made when first opened.
    m_panelArea = new TranslationPanelArea(
        [this] {
            auto *panel = new TranslationPanel(
                {[this](const QString &id) { fireAndForget(m_session->setBase(id), QStringLiteral("Reader: ")); },
                 [this](const QString &id) {
                     fireAndForget(m_session->toggleTranslation(id), QStringLiteral("Reader: "));
                 },
                 [this] { setPanelOpen(false); }},
                m_panelArea);
            panel->setTranslations(m_session->offeredTranslations(), m_session->baseCapableTranslations(),
                                   m_session->openTranslations(), m_session->labels());
            tabAfterAppBar(panel);
            return panel;
        },
        m_reducedMotion, m_biblePane);
    pane->addWidget(m_panelArea);
    auto *states = new QWidget(m_biblePane);
    m_paneStates = new QStackedLayout(states);
    auto *loading = new QWidget(states);
    loading->setObjectName(QStringLiteral("reader-loading"));
    auto *loadingLayout = new QVBoxLayout(loading);
    m_spinner = new ProgressSpinner(36, 3.5, loading);
    m_spinner->setDelay(kSpinnerDelay);
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_failed = new QLabel(states);
    m_failed->setObjectName(QStringLiteral("reader-chapter-failed"));
    m_failed->setAlignment(Qt::AlignCenter);
    m_failed->setWordWrap(true);
    m_failed->setMargin(24);
    followTextStyle(
        m_failed,
        [](const ThemeData &theme) { return theme.text.bodyLarge.copyWith({}, {}, theme.colors.onSurfaceVariant); });
    m_failed->setText(AppCopyScope::of(this).chapterFailed());
    AppCopyScope::depend(m_failed, [this](const AppCopy &copy) { m_failed->setText(copy.chapterFailed()); });
    m_columns = new ChapterColumns({[this](const QString &number) { return highlight(number); },
                                    [this](const QString &number) { return m_selection->isBookmarked(number); },
                                    [this](const QString &number) {
                                        // One kind of selection at a time: verses, or a dragged text.
                                        m_columns->clearTextSelections();
                                        m_selection->toggle(number);
                                    },
                                    [this](const Footnote &footnote) { showFootnote(footnote); }},
                                   states);
    m_columns->verticalScrollBar()->setSingleStep(40);
    m_columns->setNumberCellToolTip(AppCopyScope::of(this).verseKeys());
    AppCopyScope::depend(m_columns, [this](const AppCopy &copy) { m_columns->setNumberCellToolTip(copy.verseKeys()); });
    connect(m_columns, &ChapterColumns::scrolled, this, &ReaderScreen::onScroll);
    connect(m_columns, &ChapterColumns::textSelectionStarted, this, [this] { m_selection->clear(); });
    m_paneStates->addWidget(loading);
    m_paneStates->addWidget(m_failed);
    m_paneStates->addWidget(m_columns);
    pane->addWidget(states, 1);
    m_content = m_biblePane;

    // The bottom column: the verse actions while verses are selected, over the chapter bar.
    m_bottomColumn = new QWidget;
    m_bottomColumn->setObjectName(QStringLiteral("reader-bottom-bars"));
    auto *bottom = new QVBoxLayout(m_bottomColumn);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    m_actionBar = new VerseActionBar({[this] { m_selection->clear(); }, [this] { m_selection->copyVerses(); },
                                      [this] { m_selection->bookmark(); },
                                      [this] { fireAndForget(chooseColor(), QStringLiteral("Reader: ")); },
                                      [this] { addSelectedToNote(); }},
                                     m_bottomColumn);
    m_actionBar->hide();
    m_chapterBar = new ChapterBar(
        m_session->profiles(), [this] { goToChapter(m_session->chapterNumber() - 1); },
        [this] { goToChapter(m_session->chapterNumber() + 1); }, m_bottomColumn);
    bottom->addWidget(m_actionBar);
    bottom->addWidget(m_chapterBar);
    m_motion = new ChapterBarMotion(m_bottomColumn, m_reducedMotion, m_body);
    for (QWidget *part : {static_cast<QWidget *>(m_appBar), static_cast<QWidget *>(m_panelArea),
                          static_cast<QWidget *>(m_actionBar), m_bottomColumn, static_cast<QWidget *>(m_motion)})
        m_keys->takeFocusBackFrom(part);

    // Ctrl+C copies the selected verses in their copy form (a dragged text copies itself: the
    // two never stand at once).
    m_copyVerses = new QAction(this);
    m_copyVerses->setObjectName(QStringLiteral("reader-copy-verses"));
    m_copyVerses->setShortcut(QKeySequence::Copy);
    m_copyVerses->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_copyVerses->setEnabled(false);
    connect(m_copyVerses, &QAction::triggered, this, [this] { m_selection->copyVerses(); });
    addAction(m_copyVerses);

    m_divider = new QWidget(m_body);
    m_divider->setObjectName(QStringLiteral("reader-side-divider"));
    setThemeRole(m_divider, ThemeRole::vDivider);
    m_divider->hide();
}

void ReaderScreen::tabAfterAppBar(QWidget *part)
{
    // A part made after the bars joins the end of the Tab chain; Tab takes it where it stands,
    // between the app bar and the chapter.
    QWidget *previous = nullptr;
    for (QWidget *w = m_appBar->nextInFocusChain(); w && m_appBar->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            previous = w;
    }
    QList<QWidget *> chain;
    for (QWidget *w = part->nextInFocusChain(); w && part->isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            chain.append(w);
    }
    for (QWidget *w : std::as_const(chain)) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void ReaderScreen::connectSession()
{
    connect(m_session, &ReaderSession::loadStarted, this, &ReaderScreen::showLoading);
    connect(m_session, &ReaderSession::loadFinished, this, &ReaderScreen::showLoadResult);
    connect(m_session, &ReaderSession::passageChanged, this, &ReaderScreen::updatePassage);
    connect(m_session, &ReaderSession::translationsChanged, this, &ReaderScreen::updateTranslations);
    connect(m_session, &ReaderSession::refocusRequested, this,
            [this] { m_columns->refocus(m_session->focusVerse(), m_session->focusSeq()); });
    connect(m_selection, &VerseSelection::changed, this, &ReaderScreen::selectionChanged);
    connect(m_selection, &VerseSelection::message, this, &ReaderScreen::showMessage);
    connect(m_selection, &VerseSelection::cursorMoved, this,
            [this](const std::optional<QString> &, const std::optional<QString> &to) { m_columns->setCursorVerse(to); });
    if (ProfileService *profiles = m_session->profiles()) {
        connect(profiles, &ProfileService::partsChanged, this,
                [this](ProfileService::Changes parts) { profileChanged(int(parts)); });
    }
}

void ReaderScreen::showLoading()
{
    // The old chapter goes at once; the list stands at its top for the new one.
    m_columns->clear();
    m_paneStates->setCurrentIndex(0);
}

void ReaderScreen::showLoadResult()
{
    if (!m_session->chapter()) {
        m_columns->clear();
        m_paneStates->setCurrentIndex(1);
        updatePassage();
        emit loadFinished();
        return;
    }
    const QStringList &open = m_session->openTranslations();
    const ShippedTranslations &labels = m_session->labels();
    QList<ChapterColumns::Column> columns{{open.first(), m_session->chapter(), labels.label(open.first())}};
    for (qsizetype i = 1; i < open.size(); ++i)
        columns.append({open[i], m_session->parallel().value(open[i]), labels.label(open[i])});
    m_columns->setColumns(columns, m_session->chapterNumber(), m_session->focusVerse(), m_session->focusSeq(), m_wide);
    if (const std::optional<ReadingPosition> resume = m_session->takeResumePlace())
        m_columns->baseText()->setStartPlace({resume->verse.value_or(QString()), 0}, resume->scrollOffset);
    m_lastOffset = 0;
    m_paneStates->setCurrentIndex(2);
    updatePassage();
    updateSidePanel();
    emit loadFinished();
}

void ReaderScreen::updateWide()
{
    const bool wide = isWideReader(window()->width());
    if (wide == m_wide)
        return;
    m_wide = wide;
    m_columns->setWide(wide);
    if (wide)
        setBarVisible(true); // wide windows never slide the bars
    updateSidePanel();
}

bool ReaderScreen::sidePanelShown() const
{
    return m_wide && !m_bookListHidden;
}

bool ReaderScreen::barFloats() const
{
    // Over the note pane the bar would hide the end of the note being written: there it stands
    // below, as beside the book list.
    return !sidePanelShown() && !m_noteOpen;
}

void ReaderScreen::updateSidePanel()
{
    m_appBar->setWide(m_wide, m_bookListHidden);
    if (sidePanelShown()) {
        if (!m_sidePanel) {
            // A panel shown again starts afresh.
            m_sidePanel = new ReaderPassagePanel(
                m_session->bookId(), m_session->chapterNumber(),
                [this](const BookMeta &book, int chapter) { selectPassage(book, chapter); }, {}, {}, &m_session->bible(),
                m_body);
            m_sidePanel->show();
        } else {
            m_sidePanel->setPassage(m_session->bookId(), m_session->chapterNumber());
        }
    } else if (m_sidePanel) {
        // The focus may sit in its search field: it comes back to the reader's keys.
        if (m_sidePanel->isAncestorOf(QApplication::focusWidget()))
            m_keys->setFocus(Qt::OtherFocusReason);
        retireWidget(m_sidePanel);
        m_sidePanel = nullptr;
    }
    m_divider->setVisible(sidePanelShown());
    updateBottomBars();
    layOutBody();
}

void ReaderScreen::updateChrome()
{
    const QWidget *top = window();
    const ReaderChrome chrome = readerChrome(m_noteOpen, keyboardUp(this), top->height(), keyboardInset(this));
    m_appBar->setVisible(chrome.appBar);
    m_motion->setVisible(chrome.bottomBars);
    // The note pane below sees what this screen sees.
    KeyboardScope::provide(m_body, {keyboardUp(this), keyboardInset(this)});
}

void ReaderScreen::updateBottomBars()
{
    const bool selecting = !m_selection->isEmpty();
    m_actionBar->setVisible(selecting);
    m_chapterBar->setTopLine(!selecting);
    m_motion->setShown(!barFloats() || m_barVisible || selecting);
    watchPresses(!m_motion->isShown());
    placeMessage();
}

void ReaderScreen::setBarVisible(bool visible)
{
    if (visible == m_barVisible)
        return;
    m_barVisible = visible;
    updateBottomBars();
}

void ReaderScreen::layOutBody()
{
    if (!m_body)
        return;
    const int width = m_body->width();
    const int height = m_body->height();
    const int bars = m_motion->isHidden() ? 0 : m_bottomColumn->sizeHint().height();
    const int left = sidePanelShown() ? int(kSidePanelWidth) + 1 : 0;
    if (sidePanelShown()) {
        if (m_sidePanel)
            m_sidePanel->setGeometry(0, 0, int(kSidePanelWidth), height);
        m_divider->setGeometry(int(kSidePanelWidth), 0, 1, height);
    }
    const int contentWidth = std::max(0, width - left);
    m_content->setGeometry(left, 0, contentWidth, barFloats() ? height : std::max(0, height - bars));
    m_motion->setGeometry(left, height - bars, contentWidth, bars);
    m_motion->raise();
    const bool selecting = !m_selection->isEmpty();
    m_columns->setBarFloats(barFloats(), barFloats() && selecting ? m_actionBar->sizeHint().height() : 0);
    m_panelArea->setPaneHeight(m_biblePane->height());
    placeMessage();
}

void ReaderScreen::watchPresses(bool watch)
{
    // While the bars are out, any press on the text brings them back; the press still
    // reaches the text.
    if (watch == m_watchingPresses)
        return;
    m_watchingPresses = watch;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool ReaderScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == m_content || m_content->isAncestorOf(widget)))
            setBarVisible(true);
    }
    return QWidget::eventFilter(watched, event);
}

void ReaderScreen::onScroll(double offset)
{
    m_session->scrolled(offset, m_columns->firstVisibleVerse());
    if (m_session->isLoading() || !m_session->chapter())
        return;
    if (m_wide || !m_selection->isEmpty() || !barFloats())
        return;
    const double delta = offset - m_lastOffset;
    m_lastOffset = offset;
    switch (barSlideFor(offset, delta, m_barVisible)) {
    case BarSlide::slideIn:
        setBarVisible(true);
        break;
    case BarSlide::slideOut:
        setBarVisible(false);
        break;
    case BarSlide::keep:
        break;
    }
}

void ReaderScreen::updatePassage()
{
    m_appBar->setPassage(m_session->passageTitle());
    m_chapterBar->setEnabledMoves(m_session->hasPreviousChapter(), m_session->hasNextChapter());
    if (m_sidePanel)
        m_sidePanel->setPassage(m_session->bookId(), m_session->chapterNumber());
    updateNotePassage();
}

void ReaderScreen::updateTranslations()
{
    const ShippedTranslations &labels = m_session->labels();
    m_appBar->translationButton()->setTranslations(m_session->openTranslations(),
                                                   [&labels](const QString &id) { return labels.label(id); });
    if (TranslationPanel *panel = m_panelArea->madePanel())
        panel->setTranslations(m_session->offeredTranslations(), m_session->baseCapableTranslations(),
                               m_session->openTranslations(), labels);
}

void ReaderScreen::setPanelOpen(bool open)
{
    m_appBar->translationButton()->setPanelOpen(open);
    m_panelArea->setOpen(open);
}

void ReaderScreen::profileChanged(int parts)
{
    const auto changes = ProfileService::Changes::fromInt(parts);
    if (changes & (ProfileService::Change::bookmarks | ProfileService::Change::highlights |
                   ProfileService::Change::profile)) {
        m_columns->refresh();
        m_actionBar->setState(m_selection->count(), m_selection->allBookmarked());
    }
}

void ReaderScreen::selectionChanged(const QStringList &numbers)
{
    for (const QString &number : numbers)
        m_columns->refreshVerse(number);
    m_actionBar->setState(m_selection->count(), m_selection->allBookmarked());
    m_copyVerses->setEnabled(!m_selection->isEmpty());
    if (m_selection->isEmpty() != m_actionBar->isHidden()) {
        updateBottomBars();
        layOutBody();
    }
}

std::optional<QColor> ReaderScreen::highlight(const QString &number) const
{
    const ThemeData &theme = themeOf(this);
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
    if (!m_selection->cursor()) {
        // Without a cursor the arrows scroll; extending starts at the first verse in view.
        const std::optional<QString> first = m_columns->firstVisibleVerse();
        if (!extend || !first)
            return false;
        m_selection->placeCursor(*first);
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
        if (!first)
            return;
        m_selection->placeCursor(*first);
    }
    m_columns->clearTextSelections();
    m_selection->toggleAtCursor();
}

void ReaderScreen::showMessage(const QString &text)
{
    m_message = OverlayHost::of(this)->showSnackBar(text);
    placeMessage();
}

void ReaderScreen::placeMessage()
{
    // Above the bottom bars: the message never covers the chapter bar's buttons.
    if (!m_message)
        return;
    int inset = 0;
    if (m_motion->isVisible() && m_motion->isShown() && m_motion->height() > 0)
        inset = std::max(0, m_message->parentWidget()->height() - m_motion->mapTo(m_message->parentWidget(), QPoint()).y());
    m_message->setBottomInset(inset);
}

// ---- moves

void ReaderScreen::goToChapter(int number)
{
    // The note being written belongs to the chapter it was written beside: saved before the
    // passage changes.
    if (m_notePane)
        m_notePane->persist();
    if (m_session->goToChapter(number))
        noteFollowsChapter();
}

void ReaderScreen::selectPassage(const BookMeta &book, int chapter)
{
    if (book.id == m_session->bookId() && chapter == m_session->chapterNumber())
        return;
    if (m_notePane)
        m_notePane->persist();
    std::optional<ReaderInputs> next = m_session->selectPassage(book, chapter, m_noteOpen);
    if (!next) {
        noteFollowsChapter();
        // The focus stays with the reader's keys, not in the panel's search field.
        m_keys->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Another book with the note open: the new reader opens on the new chapter's note, or on
    // a new one.
    ProfileService *profiles = m_session->profiles();
    next->note = profiles ? noteForPassage(*profiles, book.id, chapter) : std::nullopt;
    replaceWith(std::move(*next));
}

void ReaderScreen::goToReference(const VerseReference &reference)
{
    if (reference.bookId == m_session->bookId()) {
        m_bibleVisible = true;
        if (m_workspace)
            m_workspace->setBibleVisible(true);
    }
    std::optional<ReaderInputs> next = m_session->goToReference(reference);
    if (!next)
        return;
    // Another book: the pane opens there on the same note.
    if (m_notePane)
        m_notePane->persist();
    next->note = currentNote();
    replaceWith(std::move(*next));
}

void ReaderScreen::replaceWith(ReaderInputs inputs)
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return;
    stack->replacePage(new ReaderScreen(std::move(inputs)));
}

void ReaderScreen::openPicker(PickerStep step)
{
    if (!m_session->book() && !m_session->bible().getBookById(m_session->bookId()))
        return;
    if (m_wide) {
        // The panel beside the text may show already: it turns to what was asked for and
        // takes the keyboard, so the choice visibly opens.
        m_bookListHidden = false;
        updateSidePanel();
        if (!m_sidePanel)
            return;
        if (step == PickerStep::books)
            m_sidePanel->showBooks();
        else if (step == PickerStep::chapters)
            m_sidePanel->showReadingChapters();
        m_sidePanel->focusStep();
        return;
    }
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
    if (stack && stack->canPop())
        stack->popUntil(stack->firstPage());
}

void ReaderScreen::goBack()
{
    if (PageStack *stack = PageStack::of(this))
        stack->maybePop();
}

void ReaderScreen::updateCanGoBack()
{
    PageStack *stack = PageStack::of(this);
    m_appBar->setCanGoBack(stack && stack->canPop() && stack->top() == this);
}

// ---- the note pane

std::optional<Note> ReaderScreen::currentNote() const
{
    if (m_notePane && m_notePane->note())
        return m_notePane->note();
    return m_note;
}

void ReaderScreen::openNote()
{
    if (m_noteOpen) {
        closeNote();
        return;
    }
    ProfileService *profiles = m_session->profiles();
    m_note = profiles ? noteForPassage(*profiles, m_session->bookId(), m_session->chapterNumber()) : std::nullopt;
    m_noteOpen = true;
    m_bibleVisible = true;
    showWorkspace();
}

void ReaderScreen::keepPlace(const std::optional<BibleChapterText::Place> &place)
{
    // The text is narrower or wider now: the verse being read comes back to the top.
    if (!place || !isVisible())
        return;
    layOutBody();
    m_columns->showPlace(*place);
}

NoteCompanion *ReaderScreen::makeNotePane()
{
    return new NoteCompanion({m_session->profiles(), {}, m_note,
                              [this](const VerseReference &reference) { goToReference(reference); },
                              &m_session->bible()});
}

void ReaderScreen::noteFollowsChapter()
{
    // Another chapter beside the open pane: the pane shows that chapter's note (a new one when
    // it has none). The note left was saved before the move.
    if (!m_notePane || !m_workspace)
        return;
    ProfileService *profiles = m_session->profiles();
    m_note = profiles ? noteForPassage(*profiles, m_session->bookId(), m_session->chapterNumber()) : std::nullopt;
    const bool typing = m_notePane->isAncestorOf(QApplication::focusWidget());
    NoteCompanion *pane = makeNotePane();
    // Later: a chip or key of the old pane may be what asked for this.
    retireWidget(m_workspace->replaceNotes(pane));
    m_notePane = pane;
    updateNotePassage();
    setFocusProxy(pane->textField());
    if (typing)
        pane->focusText();
}

void ReaderScreen::showWorkspace()
{
    const std::optional<BibleChapterText::Place> place = m_columns->placeAtTop();
    const AppCopy copy = AppCopyScope::of(this);
    NoteCompanion *pane = makeNotePane();
    m_notePane = pane;
    m_workspace = new ReadingWorkspace(
        m_biblePane, pane, m_bibleVisible, {copy.hideBible(), copy.showBible(), copy.closeNote(), copy.notes()},
        {[this] {
             m_bibleVisible = !m_bibleVisible;
             m_workspace->setBibleVisible(m_bibleVisible);
         },
         [this] { closeNote(); }},
        m_body);
    AppCopyScope::depend(m_workspace, [workspace = m_workspace.data()](const AppCopy &copy) {
        workspace->setLabels({copy.hideBible(), copy.showBible(), copy.closeNote(), copy.notes()});
    });
    m_content = m_workspace;
    m_workspace->show();
    updateNotePassage();
    m_appBar->setNoteOpen(true);
    updateSidePanel();
    updateChrome();
    // Typing goes into the note: the page hands the focus it is given to the note's text.
    setFocusProxy(pane->textField());
    if (isVisible())
        pane->focusText();
    keepPlace(place);
}

void ReaderScreen::closeNote()
{
    if (!m_noteOpen)
        return;
    const std::optional<BibleChapterText::Place> place = m_columns->placeAtTop();
    if (m_notePane) {
        m_notePane->persist();
        if (m_notePane->note())
            m_note = m_notePane->note();
    }
    m_noteOpen = false;
    m_bibleVisible = true;
    setFocusProxy(m_keys);
    // The Bible pane comes back out of the workspace before it goes.
    m_biblePane->setParent(m_body);
    m_biblePane->show();
    m_content = m_biblePane;
    // Later: the close button that asked for this is still handling its click.
    retireWidget(m_workspace);
    m_workspace = nullptr;
    m_notePane = nullptr;
    // The focus may have been in the note: it comes back to the reader's keys.
    m_keys->setFocus(Qt::OtherFocusReason);
    m_appBar->setNoteOpen(false);
    updateSidePanel();
    updateChrome();
    keepPlace(place);
}

QString ReaderScreen::chapterTitle() const
{
    const std::optional<BookMeta> &book = m_session->book();
    const int chapter = m_session->chapterNumber();
    return book ? AppCopyScope::of(this).chapterTitle(book->shortName, chapter) : QString::number(chapter);
}

void ReaderScreen::updateNotePassage()
{
    if (!m_notePane)
        return;
    m_notePane->setPassage({m_session->bookId(), m_session->chapterNumber(), chapterTitle()});
}

void ReaderScreen::addSelectedToNote()
{
    const std::optional<VerseSelection::NoteBlock> taken = m_selection->takeForNote();
    if (!taken)
        return;
    if (!m_noteOpen) {
        // The chapter's latest note, or a new one.
        ProfileService *profiles = m_session->profiles();
        m_note = profiles ? noteForPassage(*profiles, m_session->bookId(), m_session->chapterNumber()) : std::nullopt;
        m_noteOpen = true;
        showWorkspace();
    }
    // After the frame in which the pane first shows.
    const QPointer<ReaderScreen> self(this);
    QTimer::singleShot(0, this, [self, taken] {
        if (!self || !self->m_notePane)
            return;
        self->m_notePane->insertBlock(taken->block, taken->reference);
        self->m_notePane->textField()->setFocus(Qt::OtherFocusReason);
        self->showMessage(AppCopyScope::of(self).versesInserted());
    });
}

// ---- the menu, the colour sheet and footnotes

QCoro::Task<> ReaderScreen::chooseColor()
{
    const Alive alive(this);
    OverlayHost *host = OverlayHost::of(this);
    SheetOptions options;
    options.objectName = QStringLiteral("verse-color-overlay");
    options.cornerRadius = 20;
    auto sheet = host->showSheet<HighlightChoice>(new HighlightColorSheet(this), options);
    const std::optional<HighlightChoice> choice = co_await sheet;
    if (!alive || !choice)
        co_return; // closed without a choice: nothing changes, the selection stays
    if (choice->color)
        m_selection->applyColor(*choice->color);
    else
        m_selection->removeColors();
}

void ReaderScreen::handleMenuAction(const QString &value)
{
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
        const bool read = !profiles->isChapterRead(bookId, chapter);
        fireAndForget(profiles->setChapterRead(bookId, chapter, read), QStringLiteral("Read mark not saved: "));
        const AppCopy copy = AppCopyScope::of(this);
        showMessage(read ? copy.chapterMarkedRead(chapterTitle()) : copy.chapterUnmarkedRead(chapterTitle()));
    }
}

void ReaderScreen::copyChapter()
{
    const std::optional<Chapter> &chapter = m_session->chapter();
    if (!chapter)
        return;
    QList<VerseLine> lines;
    lines.reserve(chapter->verses.size());
    for (const Verse &verse : chapter->verses)
        lines.append({verse.number, verse.plainText()});
    QGuiApplication::clipboard()->setText(copyVerseBlock(m_session->bookName(), m_session->chapterNumber(), lines));
    showMessage(AppCopyScope::of(this).chapterCopied());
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
    updateWide();
    updateChrome();
}

void ReaderScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateWide();
    updateChrome();
    updateCanGoBack();
    if (!m_focusTaken) {
        m_focusTaken = true;
        if (m_notePane)
            m_notePane->focusText();
        else
            m_keys->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace ostrel
