#pragma once

// The chapters of one book as a scrolling grid of square-ish cells ("panel-chapter-grid-" and
// the book id; each cell "panel-chapter-" and its number). The current chapter's cell stands
// on the primary colour. For accessibility tools each cell is one button named by
// chapterItem(number), marked selected when current. Cells never take the focus on a click.
// The grid is one Tab stop: one cell takes the focus by Tab (the current chapter's, until the
// arrows move it), the arrows, Home and End move the focus among the cells, and Return, Enter
// or Space opens the focused chapter.

#include "app/models/bible_index.h"
#include "app/widgets/kit/kit_button.h"

#include <QList>
#include <QScrollArea>

#include <functional>
#include <optional>

namespace ostrel {

class ChapterCell : public KitButton {
    Q_OBJECT
public:
    ChapterCell(int chapter, QWidget *parent = nullptr);

    int chapter() const { return m_chapter; }
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_chapter;
    bool m_current = false;
};

class ChapterGrid : public QScrollArea {
    Q_OBJECT
public:
    // Space kept around the cells.
    static constexpr int kPadding = 12;

    ChapterGrid(const BookMeta &book, std::optional<int> current, std::function<void(int chapter)> onChosen,
                QWidget *parent = nullptr);

    const QString &bookId() const { return m_bookId; }
    // The cell of the chapter, or nullptr.
    ChapterCell *cell(int chapter) const;
    void setCurrent(std::optional<int> current);
    std::optional<int> current() const { return m_current; }
    // The cell that Tab reaches.
    ChapterCell *tabStop() const;
    // Puts the keyboard on the cell that Tab reaches.
    void focusTabStop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relabel();
    void setTabStop(int index, bool focus);
    int columnCount() const;

    QString m_bookId;
    int m_tabStop = 0; // index of the cell that Tab reaches
    QList<ChapterCell *> m_cells;
    std::optional<int> m_current;
};

} // namespace ostrel
