#pragma once

// The sheet of one book in the reading chart: the book's name and progress, "Read next
// chapter", "Mark all read" and "Clear", and a grid of its chapters. A tap on a chapter (or
// "Read next chapter") closes the sheet with that chapter, for the reader; a long press marks
// the chapter read or unread. It follows every change of the read marks at once, and its three
// buttons wait while "Mark all read" or "Clear" runs for the book (the run goes on when the
// sheet closes).
//
// Keys: "chart-sheet-title", "chart-sheet-progress", "chart-read-next", "chart-mark-all",
// "chart-clear", the cells "chart-chapter-" + book id + "-" + chapter.

#include "app/models/bible_index.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace ostrel {

class ChartChapterCell;
class ReadingChartSession;

class BookSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellGap = 8;

    BookSheet(ReadingChartSession *session, BookMeta book, QWidget *parent = nullptr);

    const BookMeta &book() const { return m_book; }
    ChartChapterCell *cell(int chapter) const { return m_cells.value(chapter - 1); }

private:
    void refresh();
    void retranslate();
    void openChapter(int chapter);

    QPointer<ReadingChartSession> m_session; // the sheet may outlive its page a moment
    BookMeta m_book;
    QLabel *m_title;
    QLabel *m_progress;
    QPushButton *m_readNext;
    QPushButton *m_markAll;
    QPushButton *m_clear;
    QList<ChartChapterCell *> m_cells;
};

} // namespace ostrel
