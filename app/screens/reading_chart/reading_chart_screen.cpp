/*
 * Builds the reading tab's page and keeps it in step with a ReadingChartSession owned by the page.
 * The body is a stack whose first page is a spinner and whose second is the scrolling chart,
 * switched by rebuild on whether the session has books. booksChanged leads to rebuild, which
 * deletes and remakes every ChartBookRow and files it in m_rows by book id. readChanged leads to
 * refresh, which re-presents only the named rows and then recomputes the summary card and section
 * headings. Tapping a row runs openBook, which waits on the book sheet and pushes a reader for the
 * chosen chapter.
 */
#include "app/screens/reading_chart/reading_chart_screen.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/reader/open_reader.h"
#include "app/screens/reading_chart/book_sheet.h"
#include "app/screens/reading_chart/chart_book_row.h"
#include "app/screens/reading_chart/chart_progress_bar.h"
#include "app/screens/reading_chart/reading_chart_session.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widget_tree/alive.h"
#include "app/widgets/content_width.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/progress_spinner.h"
#include "app/widgets/tab_page_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ostrel {

namespace {

// This is the chart's maximum width and the summary card's corner radius.
constexpr int kChartWidth = 720;
constexpr int kCardRadius = 16;

// The whole-Bible card, tinted with the theme's primary container colour.
class SummaryCard : public QWidget {
public:
    explicit SummaryCard(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(themeOf(this).colors.primaryContainer));
        painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
    }
};

// The object name is the key that tests and lookups use. Plain text keeps book and copy strings
// from being read as rich text. followTextStyle restyles the label from the theme.
QLabel *label(const QString &key, QWidget *parent, PickTextStyle style)
{
    auto *made = new QLabel(parent);
    made->setObjectName(key);
    made->setTextFormat(Qt::PlainText);
    followTextStyle(made, std::move(style));
    return made;
}

// The percentage is rounded down by the session: 3 of 50 chapters gives "6%", and a total of 0
// gives "0%".
QString percentText(int read, int total)
{
    return QString::number(ReadingChartSession::percent(read, total)) + QStringLiteral("%");
}

} // namespace

ReadingChartScreen::ReadingChartScreen(const ScreenServices &services, QWidget *parent)
    : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("reading-chart"));
    // The session is parented to the screen, so it and its connections end with the page.
    m_session = new ReadingChartSession(services.profiles, services.bible, this);

    const TabPageFrame frame = makeTabPageFrame(this);
    QVBoxLayout *column = frame.column;
    m_bar = frame.bar;

    // The order matters: index 0 is the spinner and index 1 the scroll area, which is what rebuild
    // switches between.
    m_body = new QStackedWidget;
    auto *loading = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new ProgressSpinner;
    spinner->setObjectName(QStringLiteral("chart-loading"));
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(loading);

    // The chart: at most 720 wide, centred, in a page that scrolls.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("chart-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    auto *centring = new QHBoxLayout(page);
    centring->setContentsMargins(0, 0, 0, 16);
    m_chart = new QWidget(page);
    m_chart->setMaximumWidth(kChartWidth);
    // Both stretches take factor 0 and the chart factor 1, so the chart fills the width up to 720
    // px and any extra is split evenly on both sides.
    centring->addStretch(0);
    centring->addWidget(m_chart, 1);
    centring->addStretch(0);
    auto *chart = new QVBoxLayout(m_chart);
    chart->setContentsMargins(16, 16, 16, 0);
    chart->setSpacing(12);

    auto *card = new SummaryCard(m_chart);
    card->setObjectName(QStringLiteral("chart-summary"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(20, 16, 20, 16);
    cardColumn->setSpacing(10);
    auto *cardTop = new QHBoxLayout;
    m_summaryTitle = label(QStringLiteral("chart-summary-title"), card, [](const ThemeData &theme) {
        return makeTextStyle(18, 600, theme.colors.onPrimaryContainer);
    });
    m_summaryPercent = label(QStringLiteral("chart-summary-percent"), card, [](const ThemeData &theme) {
        return makeTextStyle(32, 700, theme.colors.onPrimaryContainer);
    });
    cardTop->addWidget(m_summaryTitle, 1, Qt::AlignVCenter);
    cardTop->addWidget(m_summaryPercent, 0, Qt::AlignVCenter);
    cardColumn->addLayout(cardTop);
    // A 10 px thick bar with radius 5 has fully round ends.
    m_summaryBar = new ChartProgressBar(10, 5, card);
    cardColumn->addWidget(m_summaryBar);
    m_summaryProgress = label(QStringLiteral("chart-summary-progress"), card, [](const ThemeData &theme) {
        return makeTextStyle(14, 400, theme.colors.onPrimaryContainer);
    });
    cardColumn->addWidget(m_summaryProgress);
    chart->addWidget(card);

    m_hint = label(QStringLiteral("chart-hint"), m_chart, [](const ThemeData &theme) {
        return makeTextStyle(13, 400, theme.colors.onSurfaceVariant);
    });
    m_hint->setWordWrap(true);
    chart->addWidget(m_hint);
    // Both sections exist from the start; rebuild only fills them and hides the ones without
    // books.
    m_old = makeSection(QStringLiteral("chart-old-testament"));
    m_new = makeSection(QStringLiteral("chart-new-testament"));
    chart->addWidget(m_old.box);
    chart->addWidget(m_new.box);
    chart->addStretch(1);
    scroll->setWidget(page);
    m_body->addWidget(scroll);
    // The stacked body takes all the height left under the app bar.
    column->addWidget(new ContentWidth(m_body), 1);

    // A new book list remakes the rows, while changed read marks only update the rows concerned.
    connect(m_session, &ReadingChartSession::booksChanged, this, &ReadingChartScreen::rebuild);
    connect(m_session, &ReadingChartSession::readChanged, this, &ReadingChartScreen::refresh);
    AppCopyScope::depend(this, [this](const AppCopy &) { retranslate(); });
    // The book rows paint their own text: another text size changes their height.
    TextScaleScope::depend(this, [this](const TextScale &) {
        for (ChartBookRow *row : std::as_const(m_rows))
            row->updateGeometry();
    });
    // The fixed texts are set first, then the body is built from whatever books the session
    // already has, showing the spinner if none. The index load is then started without waiting for
    // it.
    retranslate();
    rebuild();
    fireAndForget(m_session->load(), QStringLiteral("Reading chart: "));
}

ReadingChartScreen::Section ReadingChartScreen::makeSection(const QString &key)
{
    Section section;
    section.box = new QWidget(m_chart);
    section.box->setObjectName(key);
    auto *column = new QVBoxLayout(section.box);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    auto *heading = new QHBoxLayout;
    heading->setContentsMargins(4, 0, 8, 4);
    section.title = label(QStringLiteral("chart-section-title"), section.box, [](const ThemeData &theme) {
        return makeTextStyle(16, 600, theme.colors.onSurface);
    });
    section.percent = label(QStringLiteral("chart-section-percent"), section.box, [](const ThemeData &theme) {
        return makeTextStyle(16, 600, theme.colors.primary);
    });
    heading->addWidget(section.title, 1);
    heading->addWidget(section.percent);
    column->addLayout(heading);
    // The rows get their own layout below the heading, so rebuild can add rows without touching
    // the heading.
    section.rows = new QVBoxLayout;
    section.rows->setSpacing(0);
    column->addLayout(section.rows);
    return section;
}

void ReadingChartScreen::retranslate()
{
    const AppCopy copy = AppCopyScope::of(this);
    m_bar->setTitle(copy.readingPlanTitle());
    m_summaryTitle->setText(copy.overallProgress());
    m_hint->setText(copy.chartHint());
    // An empty set refreshes every row, since the progress texts come from the current copy too.
    refresh({});
}

// The books changed (first load, another translation): the rows are made again.
void ReadingChartScreen::rebuild()
{
    // Index 1 shows the chart and index 0 the spinner, until the session has books.
    m_body->setCurrentIndex(m_session->hasBooks() ? 1 : 0);
    // Deleting a row also takes it out of its section's layout.
    for (ChartBookRow *row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    for (Section *section : {&m_old, &m_new}) {
        const QList<BookMeta> books = section == &m_old ? m_session->oldTestament() : m_session->newTestament();
        // A section is hidden when the index has no book of that testament.
        section->box->setVisible(!books.isEmpty());
        for (const BookMeta &book : books) {
            auto *row = new ChartBookRow(section->box);
            row->setObjectName(QStringLiteral("chart-book-") + book.id);
            // The id is copied by value into the closure, since the loop's book does not outlive
            // the loop.
            const QString bookId = book.id;
            connect(row, &TappableRow::activated, this,
                    [this, bookId] { fireAndForget(openBook(bookId), QStringLiteral("Reading chart: ")); });
            section->rows->addWidget(row);
            m_rows.insert(book.id, row);
        }
    }
    // The new rows are still blank, so all of them are filled.
    refresh({});
}

// Only the rows of the books named (all when none are) and the totals are shown again.
void ReadingChartScreen::refresh(const QSet<QString> &bookIds)
{
    const AppCopy copy = AppCopyScope::of(this);
    for (const BookMeta &book : m_session->books()) {
        // A non-empty set limits the update to the books it names.
        if (!bookIds.isEmpty() && !bookIds.contains(book.id))
            continue;
        ChartBookRow *row = m_rows.value(book.id);
        // A book without a row is skipped.
        if (!row)
            continue;
        const int read = m_session->readInBook(book);
        const int total = int(book.chapterCount);
        row->present(book.shortName, read, total,
                     copy.readProgress(read, total) + QStringLiteral(" \u00B7 ") + percentText(read, total));
    }
    // The totals are redone on every refresh, since any book's change moves them.
    refreshTotals();
}

void ReadingChartScreen::refreshTotals()
{
    const AppCopy copy = AppCopyScope::of(this);
    const QList<BookMeta> &books = m_session->books();
    const int read = m_session->readIn(books);
    const int total = ReadingChartSession::chapters(books);
    m_summaryPercent->setText(percentText(read, total));
    // A total of 0 gives an empty bar instead of dividing by zero.
    m_summaryBar->setValue(total > 0 ? double(read) / total : 0);
    m_summaryProgress->setText(copy.readProgress(read, total));

    const QList<BookMeta> oldBooks = m_session->oldTestament();
    const QList<BookMeta> newBooks = m_session->newTestament();
    // The headings get the number of books in each testament for the copy to word.
    m_old.title->setText(copy.oldTestament(int(oldBooks.size())));
    m_old.percent->setText(percentText(m_session->readIn(oldBooks), ReadingChartSession::chapters(oldBooks)));
    m_new.title->setText(copy.newTestament(int(newBooks.size())));
    m_new.percent->setText(percentText(m_session->readIn(newBooks), ReadingChartSession::chapters(newBooks)));
}

QCoro::Task<> ReadingChartScreen::openBook(QString bookId)
{
    const std::optional<BookMeta> book = m_session->book(bookId);
    // An id the session no longer knows opens nothing.
    if (!book)
        co_return;
    // Readers go on the reading tab's stack, taken before the sheet opens.
    const QPointer<PageStack> stack = PageStack::of(this);
    SheetOptions options;
    options.objectName = QStringLiteral("chart-book-sheet");
    options.scrollControlled = true;
    options.sizes = SheetSizes{0.7, 0.25, 0.95};
    auto chosen = guarded(this, OverlayHost::of(this)->showSheet<int>(new BookSheet(m_session, *book), options));
    const std::optional<std::optional<int>> chapter = co_await chosen;
    // The reader opens only if both optional layers hold a chapter and the stack still exists; the
    // QPointer goes null if the stack was destroyed while the sheet was open.
    if (!chapter || !*chapter || !stack)
        co_return;
    openReader(stack, bookId, **chapter);
}

void ReadingChartScreen::openReader(PageStack *stack, const QString &bookId, int chapter)
{
    ReaderRequest request;
    request.bookId = bookId;
    request.chapter = chapter;
    // The ostrel:: qualifier reaches the free function, which this member of the same name would
    // otherwise hide. push puts the reader on top of the stack.
    ostrel::openReader(*stack, m_services, std::move(request), ReaderOpening::push);
}

} // namespace ostrel
