#include "app/screens/bible_books/bible_books_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/bible_books/bible_books_session.h"
#include "app/screens/bible_books/continue_reading_button.h"
#include "app/screens/bible_books/copyright_line.h"
#include "app/screens/bible_books/testament_list.h"
#include "app/screens/passage_picker/show_passage_picker.h"
#include "app/screens/reader/open_reader.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/screen_services.h"
#include "app/services/profiles/profile_service.h"
#include "app/widget_tree/paint_watch.h"
#include "app/widgets/account_link/account_link_dialog.h"
#include "app/widgets/account_link/account_link_guide.h"
#include "app/widgets/content_width.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/progress_spinner.h"
#include "app/widgets/kit/tab_bar.h"
#include "app/widgets/kit/tab_pages.h"
#include "app/widgets/tab_page_frame.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ostrel {

namespace {

// The prompt takes at most this share of the page's height on small windows and scrolls
// within it, so the books stay in reach.
constexpr double kPromptMaxShare = 0.45;

const QString kPickerFailed = QStringLiteral("Bible books: passage picker failed: ");

} // namespace

BibleBooksScreen::BibleBooksScreen(const ScreenServices &services, QWidget *parent)
    : QWidget(parent), m_services(services),
      m_session(new BibleBooksSession(services.profiles, services.auth, services.settings, services.bible, this))
{
    setObjectName(QStringLiteral("bible-books-screen"));
    m_states = new QStackedLayout(this);
    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new ProgressSpinner;
    spinner->setObjectName(QStringLiteral("bible-books-loading"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_states->addWidget(loading);
    // The lists exist from the start, empty, so that their owner can be asked for them while
    // the content is still to be made; they go into it when it is.
    const auto press = [this](const BookMeta &book, QWidget *tile) { showPicker(book, tile); };
    m_oldBooks = new TestamentList(QStringLiteral("old-testament-books"), press, this);
    m_newBooks = new TestamentList(QStringLiteral("new-testament-books"), press, this);
    m_oldBooks->hide();
    m_newBooks->hide();

    connect(m_session, &BibleBooksSession::loaded, this, &BibleBooksScreen::loaded);
    connect(m_session, &BibleBooksSession::changed, this, &BibleBooksScreen::refresh);
    AppCopyScope::depend(this, [this](const AppCopy &) {
        retranslate();
        refresh();
    });
    m_session->start();
}

bool BibleBooksScreen::isLoading() const
{
    return m_session->isLoading();
}

AccountLinkGuide *BibleBooksScreen::accountPrompt() const
{
    return m_prompt;
}

void BibleBooksScreen::buildContent()
{
    m_content = new QWidget;
    const TabPageFrame frame = makeTabPageFrame(m_content);
    m_bar = frame.bar;
    m_tabs = new TabBar;
    m_tabs->addTab(QStringLiteral("old-testament-tab"), QString());
    m_tabs->addTab(QStringLiteral("new-testament-tab"), QString());
    m_bar->setBottom(m_tabs);

    auto *body = new QWidget;
    m_body = body;
    body->installEventFilter(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_promptSlot = new QWidget;
    auto *promptLayout = new QVBoxLayout(m_promptSlot);
    promptLayout->setContentsMargins(16, 12, 16, 0);
    // Text scale and language change its height without resizing the page; the scroll area
    // sizes it once more when its width settles.
    m_promptSlot->installEventFilter(this);
    m_promptArea = new QScrollArea;
    m_promptArea->setObjectName(QStringLiteral("bible-books-prompt-area"));
    m_promptArea->setFrameShape(QFrame::NoFrame);
    m_promptArea->setFocusPolicy(Qt::NoFocus); // its buttons are the stops
    m_promptArea->setWidgetResizable(true);
    m_promptArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_promptArea->viewport()->setAutoFillBackground(false);
    m_promptArea->setWidget(m_promptSlot);
    m_promptArea->hide();
    column->addWidget(m_promptArea);

    m_bannerRow = new QWidget;
    auto *bannerLayout = new QVBoxLayout(m_bannerRow);
    bannerLayout->setContentsMargins(16, 12, 16, 4);
    m_banner = new ContinueReadingButton;
    bannerLayout->addWidget(m_banner);
    connect(m_banner, &QAbstractButton::clicked, this, [this] {
        if (const auto place = m_session->lastPlace())
            openReader(place->bookId, place->chapter);
    });
    m_bannerRow->hide();
    column->addWidget(m_bannerRow);

    m_pages = new TabPages(m_tabs);
    m_pages->addPage(m_oldBooks);
    m_pages->addPage(m_newBooks);
    column->addWidget(m_pages, 1);

    auto *copyrightRow = new QWidget;
    auto *copyrightLayout = new QVBoxLayout(copyrightRow);
    copyrightLayout->setContentsMargins(16, 4, 16, 8);
    m_copyright = new CopyrightLine;
    copyrightLayout->addWidget(m_copyright);
    column->addWidget(copyrightRow);

    frame.column->addWidget(new ContentWidth(body), 1);
    m_states->addWidget(m_content);
}

void BibleBooksScreen::loaded()
{
    // Reopen the last chapter once, right after loading. The reader covers this page before
    // its first frame, so the page's content (bar, tabs, banner, book tiles) is made only
    // once that reader's chapter is on screen, or when this page shows, whichever is first:
    // it never holds up the chapter, and is whole before anyone sees it.
    const auto place = m_session->takeResume();
    if (!place) {
        showContent();
        return;
    }
    m_reopening = true;
    QTimer::singleShot(0, this, [this, place = *place] {
        m_reopening = false;
        ReaderScreen *reader = isVisible() ? openReader(place.bookId, place.chapter) : nullptr;
        if (reader)
            makeContentBehind(reader);
        else
            showContent();
    });
}

void BibleBooksScreen::showContent()
{
    if (m_content || m_reopening || m_session->isLoading())
        return;
    buildContent();
    retranslate();
    refresh();
    m_states->setCurrentWidget(m_content);
}

void BibleBooksScreen::makeContentBehind(ReaderScreen *reader)
{
    const QPointer<BibleBooksScreen> self(this);
    // A turn after the frame, so that whatever waits for that frame goes first.
    auto make = [self] {
        if (self)
            QTimer::singleShot(0, self.data(), [self] { self->showContent(); });
    };
    if (!reader->session()->isLoading()) {
        afterPainted(reader, make);
        return;
    }
    connect(
        reader, &ReaderScreen::loadFinished, this, [reader, make] { afterPainted(reader, make); },
        Qt::SingleShotConnection);
}

void BibleBooksScreen::retranslate()
{
    if (!m_content)
        return;
    m_bar->setTitle(AppCopyScope::of(this).bible());
}

void BibleBooksScreen::refresh()
{
    if (!m_content)
        return;
    const AppCopy copy = AppCopyScope::of(this);
    const QList<BookMeta> oldBooks = m_session->oldTestamentBooks();
    const QList<BookMeta> newBooks = m_session->newTestamentBooks();
    m_tabs->setTabText(0, copy.oldTestament(int(oldBooks.size())));
    m_tabs->setTabText(1, copy.newTestament(int(newBooks.size())));
    m_oldBooks->setBooks(oldBooks, copy);
    m_newBooks->setBooks(newBooks, copy);

    refreshBanner();
    m_copyright->setText(m_session->copyright());
    refreshPrompt();
}

void BibleBooksScreen::refreshBanner()
{
    if (!m_content)
        return;
    const AppCopy copy = AppCopyScope::of(this);
    const auto place = m_session->lastPlace();
    if (place)
        m_banner->setTexts(copy.continueReading(), copy.chapterTitle(place->shortName, place->chapter));
    m_bannerRow->setVisible(place.has_value());
}

void BibleBooksScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showContent();
    // Keeping the reading position tells nobody (scrolling must not rebuild pages): the place
    // is read again whenever the page shows, as when the reader on top of it closes.
    refreshBanner();
}

void BibleBooksScreen::refreshPrompt()
{
    const bool shows = m_session->showsAccountPrompt();
    if (shows && !m_prompt) {
        AccountLinkGuide::Options options;
        options.canConnect = true;
        options.onConnect = [this] { openAccountLink(); };
        options.onLater = [this] { m_session->dismissAccountPrompt(); };
        m_prompt = new AccountLinkGuide(std::move(options));
        m_promptSlot->layout()->addWidget(m_prompt);
        // Made after the lists, yet above them: its buttons come right after the tabs.
        QWidget *before = m_tabs->tab(m_tabs->count() - 1);
        for (QWidget *button : {static_cast<QWidget *>(m_prompt->connectButton()),
                                static_cast<QWidget *>(m_prompt->laterButton())}) {
            if (button) {
                QWidget::setTabOrder(before, button);
                before = button;
            }
        }
    } else if (!shows && m_prompt) {
        // Not at once: the prompt's own button may be what asked for this.
        m_prompt->hide();
        m_prompt->deleteLater();
        m_prompt = nullptr;
    }
    m_promptArea->setVisible(shows);
    fitPrompt();
}

void BibleBooksScreen::fitPrompt()
{
    if (!m_prompt || !m_body)
        return;
    // As the scroll area sizes its content: by width, and no less than its minimum.
    const int need = std::max(m_promptSlot->heightForWidth(m_body->width()), m_promptSlot->minimumSizeHint().height());
    const int cap = int(m_body->height() * kPromptMaxShare);
    m_promptArea->setFixedHeight(std::max(0, std::min(need, cap)));
}

bool BibleBooksScreen::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_body && event->type() == QEvent::Resize) ||
        (watched == m_promptSlot && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)))
        fitPrompt();
    return QWidget::eventFilter(watched, event);
}

void BibleBooksScreen::openAccountLink()
{
    if (!m_services.profiles || !m_services.auth)
        return;
    const std::optional<UserProfile> profile = m_services.profiles->activeProfile();
    if (!profile)
        return;
    fireAndForget(showAccountLinkDialog(m_services.auth, this, *profile, m_services.profiles, m_services.sync),
                  QStringLiteral("Account link dialog failed: "));
}

void BibleBooksScreen::showPicker(const BookMeta &book, QWidget *tile)
{
    // The reader goes onto the stack that holds the row, once the picker has closed.
    QPointer<PageStack> stack = PageStack::of(tile);
    QPointer<BibleBooksScreen> self = this;
    fireAndForget(showPassagePicker(
                      tile, book,
                      [self, stack](const BookMeta &chosen, int chapter) {
                          if (self && stack && PageStack::of(self) == stack)
                              self->openReader(chosen.id, chapter);
                      },
                      m_services.bible),
                  kPickerFailed);
}

ReaderScreen *BibleBooksScreen::openReader(const QString &bookId, int chapter)
{
    PageStack *stack = PageStack::of(this);
    if (!stack)
        return nullptr;
    ReaderRequest request;
    request.bookId = bookId;
    request.chapter = chapter;
    ReaderScreen *screen = ostrel::openReader(*stack, m_services, std::move(request), ReaderOpening::push);
    emit readerOpened(screen);
    return screen;
}

} // namespace ostrel
