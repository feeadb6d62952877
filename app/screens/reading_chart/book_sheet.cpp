/*
 * Builds the sheet for one book of the reading chart and keeps it in step with the session. The
 * constructor lays out the title, the progress line, three buttons in a wrapping row and a
 * scrolling grid with one ChartChapterCell per chapter. It then wires the cells and buttons to the
 * session and to openChapter. refresh reads every chapter's read state from the session and
 * derives the texts and which buttons are enabled. It runs after each language change, each read
 * change for this book, and each start or end of a run on it.
 */
#include "app/screens/reading_chart/book_sheet.h"

#include "app/core/async.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/reading_chart/chart_chapter_cell.h"
#include "app/screens/reading_chart/reading_chart_session.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/wrap_layout.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace ostrel {

namespace {

// Square cells at most 64 wide, as many per row as fit, 8 apart both ways.
class ChapterSquares : public QWidget {
public:
    explicit ChapterSquares(QWidget *parent = nullptr) : QWidget(parent)
    {
        // Expanding with height-for-width, so the layout asks heightForWidth for the grid's height
        // at the width it is given.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void add(ChartChapterCell *cell)
    {
        // The grid takes ownership of the cell and positions it itself in resizeEvent, not through
        // a layout.
        cell->setParent(this);
        m_cells.append(cell);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const Shape shape = shapeFor(width);
        // Rows round up: 50 cells in 5 columns make 10 rows, and 51 make 11. With no cells the
        // height is 0.
        const int rows = shape.columns > 0 ? int((m_cells.size() + shape.columns - 1) / shape.columns) : 0;
        // Rows of cells plus one gap between each pair of rows, rounded up so the last row is not
        // cut off.
        return rows > 0 ? qCeil(rows * shape.cell + (rows - 1) * BookSheet::kCellGap) : 0;
    }
    // Prefers a width of six full-size cells; the scroll area resizes it to the viewport anyway.
    QSize sizeHint() const override { return {ChartChapterCell::kMaxSize * 6, heightForWidth(ChartChapterCell::kMaxSize * 6)}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const Shape shape = shapeFor(width());
        for (qsizetype i = 0; i < m_cells.size(); ++i) {
            // shapeFor always gives at least one column, so this division is defined.
            const int row = int(i / shape.columns);
            const int column = int(i % shape.columns);
            const double x = column * (shape.cell + BookSheet::kCellGap);
            const double y = row * (shape.cell + BookSheet::kCellGap);
            // Positions are fractional and rounded by toRect, so neighbouring cells may differ by
            // a pixel.
            m_cells[i]->setGeometry(QRectF(x, y, shape.cell, shape.cell).toRect());
        }
    }

private:
    struct Shape {
        int columns = 1;
        double cell = ChartChapterCell::kMaxSize;
    };
    static Shape shapeFor(int width)
    {
        const int gap = BookSheet::kCellGap;
        // The fewest columns for which cells are no wider than kMaxSize, that is columns ·
        // (kMaxSize + gap) ≥ width + gap. For a width of 300 and a maximum of 64, ceil(308 / 72) =
        // 5 columns, each (300 − 32) / 5 = 53.6 wide.
        const int columns = qMax(1, int(std::ceil(double(width + gap) / (ChartChapterCell::kMaxSize + gap))));
        // A cell is never narrower than 1, even when the width is smaller than the gaps.
        return {columns, qMax(1.0, double(width - gap * (columns - 1)) / columns)};
    }
    static int qCeil(double v) { return int(std::ceil(v)); }

    QList<ChartChapterCell *> m_cells;
};

} // namespace

BookSheet::BookSheet(ReadingChartSession *session, BookMeta book, QWidget *parent)
    : QWidget(parent), m_session(session), m_book(std::move(book))
{
    setObjectName(QStringLiteral("chart-book-sheet-content"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 16);
    column->setSpacing(8);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("chart-sheet-title"));
    m_title->setTextFormat(Qt::PlainText);
    followTextStyle(m_title, [](const ThemeData &theme) { return makeTextStyle(22, 600, theme.colors.onSurface); });
    column->addWidget(m_title);
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("chart-sheet-progress"));
    m_progress->setTextFormat(Qt::PlainText);
    followTextStyle(m_progress, [](const ThemeData &theme) {
        return makeTextStyle(14, 400, theme.colors.onSurfaceVariant);
    });
    column->addWidget(m_progress);

    auto *buttons = new QWidget(this);
    auto *wrap = new WrapLayout(8, 8, buttons);
    wrap->setContentsMargins(0, 4, 0, 8);
    m_readNext = new PushButton(buttons);
    m_readNext->setObjectName(QStringLiteral("chart-read-next"));
    setThemeRole(m_readNext, ThemeRole::filledButton);
    m_readNext->setIcon(materialIcon(QStringLiteral("menu_book"), QPalette::HighlightedText));
    m_markAll = new PushButton(buttons);
    m_markAll->setObjectName(QStringLiteral("chart-mark-all"));
    setThemeRole(m_markAll, ThemeRole::outlinedButton);
    m_clear = new PushButton(buttons);
    m_clear->setObjectName(QStringLiteral("chart-clear"));
    for (QPushButton *button : {m_readNext, m_markAll, m_clear})
        wrap->addWidget(button);
    column->addWidget(buttons);

    // Created without a parent; setWidget below hands it to the scroll area.
    auto *grid = new ChapterSquares;
    for (int chapter = 1; chapter <= m_book.chapterCount; ++chapter) {
        auto *cell = new ChartChapterCell(chapter);
        cell->setObjectName(QStringLiteral("chart-chapter-%1-%2").arg(m_book.id).arg(chapter));
        // Chapters are numbered from 1, and m_cells holds chapter n at index n − 1, which cell()
        // relies on.
        connect(cell, &ChartChapterCell::tapped, this, [this, chapter] { openChapter(chapter); });
        connect(cell, &ChartChapterCell::longPressed, this, [this, chapter] {
            // The session is a QPointer and may be gone; a long press then does nothing.
            if (m_session)
                m_session->toggle(m_book.id, chapter);
        });
        grid->add(cell);
        m_cells.append(cell);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("chart-sheet-chapters"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(grid);
    column->addWidget(scroll, 1);

    connect(m_readNext, &QPushButton::clicked, this, [this] {
        if (!m_session)
            return;
        // When every chapter is read, nextUnread gives nothing and the sheet stays open.
        if (const std::optional<int> next = m_session->nextUnread(m_book))
            openChapter(*next);
    });
    const auto setAll = [this](bool read) {
        // The run is started without waiting; refresh follows from the session's signals, not from
        // here.
        if (m_session)
            fireAndForget(m_session->setAll(m_book, read), QStringLiteral("Reading chart: "));
    };
    connect(m_markAll, &QPushButton::clicked, this, [setAll] { setAll(true); });
    connect(m_clear, &QPushButton::clicked, this, [setAll] { setAll(false); });
    connect(m_session, &ReadingChartSession::readChanged, this, [this](const QSet<QString> &books) {
        // readChanged carries a set of book ids; changes to other books are ignored.
        if (books.contains(m_book.id))
            refresh();
    });
    connect(m_session, &ReadingChartSession::runningChanged, this, [this](const QString &bookId) {
        if (bookId == m_book.id)
            refresh();
    });
    AppCopyScope::depend(this, [this](const AppCopy &) { retranslate(); });
    // retranslate ends with refresh, so this call fills the texts and the read state for the first
    // time.
    retranslate();
}

void BookSheet::retranslate()
{
    const AppCopy copy = AppCopyScope::of(this);
    m_readNext->setText(copy.readNextChapter());
    m_markAll->setText(copy.markAllRead());
    m_clear->setText(copy.clearMarks());
    // The progress line is built from translated text too, so a language change refreshes it.
    refresh();
}

void BookSheet::refresh()
{
    if (!m_session)
        return;
    const AppCopy copy = AppCopyScope::of(this);
    const int total = int(m_book.chapterCount);
    int read = 0;
    for (ChartChapterCell *cell : std::as_const(m_cells)) {
        // Every cell is set from the session, and the read count is summed from the cells as just
        // set.
        cell->setRead(m_session->isRead(m_book.id, cell->chapter()));
        read += cell->isRead();
    }
    m_title->setText(m_book.shortName);
    // For 12 of 50 read, this gives the readProgress text, a middle dot, and the session's percent
    // followed by "%".
    m_progress->setText(copy.readProgress(read, total) + QStringLiteral(" \u00B7 ") +
                        QString::number(ReadingChartSession::percent(read, total)) + QStringLiteral("%"));
    // While a run marks this book, its buttons wait for it.
    const bool idle = !m_session->isRunning(m_book.id);
    // Each button is enabled only when it has something to do. With 50 of 50 read, only "Clear" is
    // on; with 0 of 50, only "Clear" is off; while a run marks this book, all three are off.
    m_readNext->setEnabled(idle && read < total);
    m_markAll->setEnabled(idle && read != total);
    m_clear->setEnabled(idle && read > 0);
}

void BookSheet::openChapter(int chapter)
{
    // Closes the overlay holding this sheet and hands it the chapter to open.
    closeOverlay(this, chapter);
}

} // namespace ostrel
