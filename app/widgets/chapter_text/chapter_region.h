#pragma once

// A light handle on one part of a chapter column: a heading, a verse row, or a verse's number
// cell. The column paints its blocks itself, so these handles are what carries the parts' keys
// ("verse-row-16", "verse-16") for tests and what accessibility tools see of them:
//
//   auto *cell = chapterText->findChild<ChapterRegion *>("verse-16");
//   QTest::mouseClick(cell->column(), Qt::LeftButton, {}, cell->rect().center());

#include <QObject>
#include <QRect>
#include <QString>

namespace ostrel {

class VerseColumn;

class ChapterRegion : public QObject {
    Q_OBJECT
public:
    enum class Part { heading, row, cell };

    ChapterRegion(VerseColumn *column, int block, Part part, QObject *parent);

    VerseColumn *column() const { return m_column; }
    int block() const { return m_block; }
    Part part() const { return m_part; }

    // Where the part stands, in the column's coordinates.
    QRect rect() const;
    // What the part shows: the heading's text, the verse's text, or the verse number.
    QString text() const;

private:
    VerseColumn *m_column;
    int m_block;
    Part m_part;
};

} // namespace ostrel
