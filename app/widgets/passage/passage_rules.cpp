/*
 * Stateless rules that the passage panel and its grid call with current text and sizes. One
 * filters the two testament lists by a query. Others cut a width into grid columns and cell
 * rectangles, and size the sheet against the screen and keyboard.
 */
#include "app/widgets/passage/passage_rules.h"

#include "app/l10n/book_names.h"
#include "app/services/bible/bible_service.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

QList<BookMeta> passageBooks(const BibleService &bible, const QString &query)
{
    QList<BookMeta> books = bible.oldTestamentBooks() + bible.newTestamentBooks();
    if (query.trimmed().isEmpty())
        return books;
    QList<BookMeta> found;
    for (const BookMeta &book : std::as_const(books)) {
        if (bookMatchesQuery(book, query))
            found.append(book);
    }
    return found;
}

QRectF ChapterGridGeometry::cell(int index) const
{
    // Row-major order: with 5 columns, index 7 sits in row 1, column 2.
    const int row = index / columns;
    const int column = index % columns;
    return QRectF(column * (cellWidth + kGap), row * (cellHeight + kGap), cellWidth, cellHeight);
}

double ChapterGridGeometry::height(int count) const
{
    if (count <= 0)
        return 0;
    // Ceiling division, with gaps only between rows: 11 cells in 5 columns need 3 rows and 2 gaps.
    const int rows = (count + columns - 1) / columns;
    return rows * cellHeight + (rows - 1) * kGap;
}

ChapterGridGeometry chapterGridGeometry(double width)
{
    ChapterGridGeometry grid;
    width = std::max(0.0, width);
    // The fewest columns whose cells are no wider than the maximum.
    grid.columns = std::max(1, int(std::ceil((width + ChapterGridGeometry::kGap) /
                                             (ChapterGridGeometry::kMaxCellWidth + ChapterGridGeometry::kGap))));
    // Example: width 200 gives ceil(206 / 62) = 4 columns, each (200 - 18) / 4 = 45.5 wide and
    // about 43.3 high.
    grid.cellWidth = std::max(0.0, (width - ChapterGridGeometry::kGap * (grid.columns - 1)) / grid.columns);
    grid.cellHeight = grid.cellWidth / ChapterGridGeometry::kAspectRatio;
    return grid;
}

double passageSheetHeight(double screenHeight, double keyboardInset)
{
    // Room is the screen less 24 and the keyboard, never below 0 nor above the screen. Example:
    // 800 high with no keyboard gives room 776, and 0.92 × 800 = 736 lies within 280..776.
    const double room = std::clamp(screenHeight - 24 - keyboardInset, 0.0, std::max(0.0, screenHeight));
    if (room < 280)
        return room;
    const double share = screenHeight >= 500 ? 0.92 : 0.9;
    return std::clamp(screenHeight * share, 280.0, room);
}

} // namespace ostrel
