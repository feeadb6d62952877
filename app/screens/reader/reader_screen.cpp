// The reader's loading, scrolling and layout.

#include "app/screens/reader/reader_screen.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/reading_position.h"
#include "app/platform/system_appearance.h"
#include "app/screens/reader/chapter_bar.h"
#include "app/screens/reader/chapter_bar_motion.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/reader_keys.h"
#include "app/screens/reader/reader_layout.h"
#include "app/screens/reader/translation_list.h"
#include "app/screens/reader/translation_panel.h"
#include "app/screens/reader/verse_action_bar.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/parallel_chapter_loader.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/kit/progress_spinner.h"
#include "app/widgets/passage/reader_passage_panel.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// A spinner that shows at once would flash on every chapter turn: it waits this long.
constexpr std::chrono::milliseconds kSpinnerDelay{150};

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
      m_inputs(std::move(inputs)),
      m_profiles(m_inputs.profiles),
      m_bible(m_inputs.bible ? m_inputs.bible : &BibleService::instance()),
      m_bookId(m_inputs.bookId),
      m_chapterNumber(m_inputs.chapter),
      m_focusVerse(m_inputs.focusVerse),
      m_noteOpen(m_inputs.noteOpen),
      m_note(m_inputs.note)
{
    setObjectName(QStringLiteral("reader-screen"));
    m_reducedMotion = SystemAppearance().reducedMotion();
    // Only what ships can be base: a translation whose text is missing is not offered.
    for (const QString &id : kBaseCapableTranslations) {
        if (bible().isAvailable(id))
            m_baseCapable.append(id);
    }
    m_openTranslations = startingTranslations(m_inputs.translations, bible().translation(), baseCapableTranslations());
    buildWidgets();
    if (m_profiles) {
        connect(m_profiles, &ProfileService::partsChanged, this,
                [this](ProfileService::Changes parts) { profileChanged(int(parts)); });
    }
    KeyboardScope::depend(this, [this](const KeyboardState &) {
        updateChrome();
        layOutBody();
    });
    updateTranslationViews();
    updatePassage();
    updateMoves();
    if (m_noteOpen)
        showWorkspace();
    updateChrome();
    startLoad();
}

ReaderScreen::~ReaderScreen()
{
    watchPresses(false);
}

BibleService &ReaderScreen::bible() const
{
    return m_bible ? *m_bible : BibleService::instance();
}

QStringList ReaderScreen::baseCapableTranslations() const
{
    return m_baseCapable;
}

QStringList ReaderScreen::offeredTranslations() const
{
    return ostrel::offeredTranslations(m_inputs.isAdmin, baseCapableTranslations());
}

void ReaderScreen::buildWidgets()
{
    // The focus holder wraps the whole page; the page hands it the focus it is given.
    m_keys = new ReaderKeys({[this](int direction) { moveByKey(direction); },
                             [this](QAbstractSlider::SliderAction scroll) {
                                 m_columns->verticalScrollBar()->triggerAction(scroll);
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
                                 [this] { togglePanel(); }, [this] { openPicker(); }, [this] { goHome(); },
                                 [this] { openNote(); }, [this] { return menuEntries(); },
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
    auto *panel = new TranslationPanel({[this](const QString &id) { fireAndForget(setBase(id), "Reader: "); },
                                        [this](const QString &id) { fireAndForget(toggleTranslation(id), "Reader: "); },
                                        [this] { setPanelOpen(false); }});
    m_panelArea = new TranslationPanelArea(panel, m_reducedMotion, m_biblePane);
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
                                    [this](const QString &number) { return verseBookmarked(number); },
                                    [this](const QString &number) { toggleVerse(number); },
                                    [this](const Footnote &footnote) { showFootnote(footnote); }},
                                   states);
    m_columns->verticalScrollBar()->setSingleStep(40);
    connect(m_columns, &ChapterColumns::scrolled, this, &ReaderScreen::onScroll);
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
    m_actionBar = new VerseActionBar({[this] { clearSelection(); }, [this] { copySelectedVerses(); },
                                      [this] { bookmarkSelectedVerses(); },
                                      [this] { fireAndForget(showUnderlineColorPicker(), "Reader: "); },
                                      [this] { addSelectedToNote(); }},
                                     m_bottomColumn);
    m_actionBar->hide();
    m_chapterBar = new ChapterBar(
        m_profiles, [this] { goToChapter(m_chapterNumber - 1); }, [this] { goToChapter(m_chapterNumber + 1); },
        m_bottomColumn);
    bottom->addWidget(m_actionBar);
    bottom->addWidget(m_chapterBar);
    m_motion = new ChapterBarMotion(m_bottomColumn, m_reducedMotion, m_body);
    for (QWidget *part : {static_cast<QWidget *>(m_appBar), static_cast<QWidget *>(m_panelArea),
                          static_cast<QWidget *>(m_actionBar), m_bottomColumn, static_cast<QWidget *>(m_motion)})
        m_keys->takeFocusBackFrom(part);

    m_divider = new QWidget(m_body);
    m_divider->setObjectName(QStringLiteral("reader-side-divider"));
    setThemeRole(m_divider, ThemeRole::vDivider);
    m_divider->hide();
}

void ReaderScreen::startLoad()
{
    fireAndForget(loadChapter(), QStringLiteral("Reader: "));
}

QCoro::Task<> ReaderScreen::useBase(QString base, quint64 generation)
{
    const Alive alive(this);
    // One switch at a time: a quick second change of the base waits for the first.
    while (m_switching && !m_switching->isCompleted()) {
        const Completion<bool> running = *m_switching;
        co_await running;
        if (!alive || generation != m_loadGeneration)
            co_return;
    }
    BibleService &service = bible();
    if (service.translation() == base && service.index())
        co_return;
    Completion<bool> done;
    m_switching = done;
    std::exception_ptr error;
    try {
        auto task = service.useTranslation(base);
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    done.complete(!error);
    if (error)
        std::rethrow_exception(error);
}

QCoro::Task<> ReaderScreen::loadChapter()
{
    const quint64 generation = ++m_loadGeneration;
    const Alive alive(this);
    const auto current = [&] { return alive && generation == m_loadGeneration; };
    const QString bookId = m_bookId;
    const int chapterNumber = m_chapterNumber;
    const QStringList open = m_openTranslations;
    AssetSource *assets = m_inputs.assets;
    QPointer<BibleService> service = &bible();
    showLoading();

    std::optional<Chapter> base;
    std::optional<BookMeta> book;
    QHash<QString, std::optional<Chapter>> parallel;
    try {
        auto switchTask = useBase(open.first(), generation);
        co_await switchTask;
        if (!current() || !service)
            co_return;
        if (!service->index()) {
            auto indexTask = service->loadIndex();
            co_await indexTask;
            if (!current() || !service)
                co_return;
        }
        auto chapterTask = service->loadChapter(bookId, chapterNumber);
        base = co_await chapterTask;
        if (!current() || !service)
            co_return;
        book = service->getBookById(bookId);
        const std::optional<QString> code = book ? std::optional<QString>(book->code) : std::nullopt;
        for (qsizetype i = 1; i < open.size(); ++i) {
            auto task = ParallelChapterLoader::load(code, bookId, chapterNumber, open[i], assets);
            parallel.insert(open[i], co_await task);
            if (!current())
                co_return;
        }
    } catch (const std::exception &error) {
        if (!current())
            co_return;
        debugLog(QStringLiteral("Reader: %1 %2 not loaded: %3").arg(bookId).arg(chapterNumber).arg(QString::fromUtf8(error.what())));
        base.reset();
    }
    if (!current())
        co_return;

    m_loading = false;
    if (!base) {
        m_chapter.reset();
        m_parallel.clear();
        showFailed();
        emit loadFinished();
        co_return;
    }
    m_chapter = std::move(base);
    m_book = std::move(book);
    m_parallel = std::move(parallel);
    showLoaded();
    if (m_profiles) {
        fireAndForget(m_profiles->updateReadingPosition(ReadingPosition::create(m_bookId, m_chapterNumber)),
                      QStringLiteral("Reading position not saved: "));
    }
    emit loadFinished();
}

void ReaderScreen::showLoading()
{
    m_loading = true;
    m_columns->clear();
    m_paneStates->setCurrentIndex(0);
}

void ReaderScreen::showFailed()
{
    m_columns->clear();
    m_paneStates->setCurrentIndex(1);
    updatePassage();
    updateMoves();
}

void ReaderScreen::showLoaded()
{
    QList<ChapterColumns::Column> columns{{m_openTranslations.first(), m_chapter}};
    for (qsizetype i = 1; i < m_openTranslations.size(); ++i)
        columns.append({m_openTranslations[i], m_parallel.value(m_openTranslations[i])});
    m_columns->setColumns(columns, m_chapterNumber, m_focusVerse, m_focusSeq, m_wide);
    m_lastOffset = 0;
    m_paneStates->setCurrentIndex(2);
    updatePassage();
    updateMoves();
    updateSidePanel();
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
                m_bookId, m_chapterNumber, [this](const BookMeta &book, int chapter) { selectPassage(book, chapter); },
                {}, {}, &bible(), m_body);
            m_sidePanel->show();
        } else {
            m_sidePanel->setPassage(m_bookId, m_chapterNumber);
        }
    } else if (m_sidePanel) {
        // The focus may sit in its search field: it comes back to the reader's keys.
        if (m_sidePanel->isAncestorOf(QApplication::focusWidget()))
            m_keys->setFocus(Qt::OtherFocusReason);
        delete m_sidePanel;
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
    m_actionBar->setVisible(m_selecting);
    m_chapterBar->setTopLine(!m_selecting);
    m_motion->setShown(!barFloats() || m_barVisible || m_selecting);
    watchPresses(!m_motion->isShown());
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
    m_columns->setBarFloats(barFloats(), barFloats() && m_selecting ? m_actionBar->sizeHint().height() : 0);
    m_panelArea->setPaneHeight(m_biblePane->height());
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
    if (m_loading || !m_chapter)
        return;
    if (m_profiles) {
        fireAndForget(m_profiles->updateReadingPosition(ReadingPosition::create(m_bookId, m_chapterNumber, std::nullopt, offset)),
                      QStringLiteral("Reading position not saved: "));
    }
    if (m_wide || m_selecting || !barFloats())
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
    const QString chapter = QString::number(m_chapterNumber);
    m_appBar->setPassage(m_book ? m_book->shortName + QLatin1Char(' ') + chapter : chapter);
    updateNotePassage();
}

void ReaderScreen::updateMoves()
{
    m_chapterBar->setEnabledMoves(m_chapterNumber >= 2, m_book && m_chapterNumber < m_book->chapterCount);
}

void ReaderScreen::profileChanged(int parts)
{
    const auto changes = ProfileService::Changes::fromInt(parts);
    if (changes & (ProfileService::Change::bookmarks | ProfileService::Change::highlights |
                   ProfileService::Change::profile)) {
        m_columns->refresh();
        m_actionBar->setState(int(m_selected.size()), allSelectedBookmarked());
    }
}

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
        m_keys->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace ostrel
