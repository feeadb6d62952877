#pragma once

// The passage panel's plain rules: which books the list shows, how the chapter grid is cut
// into columns, and how high the passage sheet stands.

#include "app/models/bible_index.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace ostrel {

class BibleService;

// The books of the current translation, Old Testament then New Testament in index order;
// with a query that is not blank, only those that bookMatchesQuery finds.
QList<BookMeta> passageBooks(const BibleService &bible, const QString &query);

// The chapter grid: columns at most 56 wide, 6 between cells both ways, cells 1.05 times as
// wide as high, filling the width.
struct ChapterGridGeometry {
    static constexpr double kMaxCellWidth = 56;
    static constexpr double kGap = 6;
    static constexpr double kAspectRatio = 1.05;

    int columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;

    // The cell of chapter `index` (from 0), from the grid's top-left corner.
    QRectF cell(int index) const;
    // The height of `count` cells.
    double height(int count) const;
};

ChapterGridGeometry chapterGridGeometry(double width);

// The sheet's height on a screen `screenHeight` high with an on-screen keyboard taking
// `keyboardInset` at the bottom (0 without one): 92% of the screen (90% below 500), held
// between 280 and the room above the keyboard less 24; below 280 of room, all of the room.
double passageSheetHeight(double screenHeight, double keyboardInset);

} // namespace ostrel
