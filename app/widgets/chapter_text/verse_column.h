#pragma once

// The painted column of a chapter: its blocks (headings and verse rows) stacked top to bottom
// across the full width. It lays them out once per width, paints only what is exposed, and
// turns the pointer into taps and selections:
// - a click on the number cell or on a text piece reports the verse, a click on a footnote
//   marker reports the footnote; a speaker label, the bookmark mark and the gaps report nothing;
// - a drag selects text (across verses) and reports nothing; Ctrl+C and the context menu copy it;
// - it never takes the keyboard focus, so the reader's keys keep working; the reader's verse
//   cursor is drawn as a ring around its row.
// Its parts carry their keys on light handles (ChapterRegion), one per heading, verse row and
// (with number keys) number cell.

#include "app/widgets/chapter_text/chapter_block.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;

namespace ostrel {

class ChapterRegion;

class VerseColumn : public QWidget {
    Q_OBJECT
public:
    using VerseTap = std::function<void(int verseIndex)>;
    using FootnoteTap = std::function<void(const Footnote &)>;

    VerseColumn(VerseTap onVerseTap, FootnoteTap onFootnoteTap, QWidget *parent = nullptr);
    ~VerseColumn() override;

    // Takes the blocks and lays them out at the present width. The first call makes the
    // handles (number cells only with `numberKeys`); later calls must keep the same blocks in
    // the same order (a new font), and keep the handles.
    void setBlocks(std::vector<std::unique_ptr<ChapterBlock>> blocks, bool numberKeys);
    // Replaces one block in place (a verse whose bookmark mark came or went).
    void replaceBlock(int index, std::unique_ptr<ChapterBlock> block);
    // The background of the verse row at `index`; repaints only that row.
    void setBackground(int index, std::optional<QColor> background);
    std::optional<QColor> background(int index) const;
    void setColors(const BlockColors &colors);

    int blockCount() const { return int(m_blocks.size()); }
    const ChapterBlock *block(int index) const;
    double blockTop(int index) const;
    // The block of the verse at that index of the verses, or -1.
    int blockOfVerse(int verseIndex) const;
    // The verse text of the row at `index`, in this widget's coordinates.
    QRect verseTextRect(int index) const;
    // The number cell's width for the blocks now held.
    double cellWidth() const { return m_cellWidth; }
    double laidOutWidth() const { return m_laidOutWidth; }

    // Lays the blocks out at the present width now, when not done yet.
    void ensureLaidOut();

    // The handles of the headings and verse rows, top to bottom (each row's cell is its child).
    const QList<ChapterRegion *> &regions() const { return m_handles; }
    // Reports a tap on the number cell of the row at `index` (its accessible press).
    void tapRow(int index);

    // The row the reader's verse cursor stands on, or -1.
    void setCursorRow(int index);
    int cursorRow() const { return m_cursorRow; }
    // A tooltip for the number cells (with number keys only).
    void setNumberCellToolTip(const QString &text) { m_cellToolTip = text; }

    bool hasSelection() const;
    QString selectedText() const;
    void selectAll();
    void clearSelection();
    // Puts the selected text on the clipboard.
    void copy();

signals:
    // After each layout pass at a new width or with new blocks.
    void laidOut();
    // A text selection began here (the others in the window are gone).
    void textSelectionStarted();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct TextPoint {
        int block = -1;
        int pos = 0;
        auto operator<=>(const TextPoint &) const = default;
    };

    void layOut();
    // Places the blocks from `from` on below one another.
    void restack(int from);
    void makeHandles(bool numberKeys);
    int blockAt(double y) const;
    TextPoint textPointAt(QPointF point) const;
    // The selected range within one block, or none.
    std::optional<std::pair<int, int>> selectionIn(int index) const;
    void setSelection(TextPoint anchor, TextPoint head);
    void tap(QPointF at);
    BlockHit hitAt(QPointF point, int *index) const;
    void updateCursor(QPointF point);

    VerseTap m_onVerseTap;
    FootnoteTap m_onFootnoteTap;
    std::vector<std::unique_ptr<ChapterBlock>> m_blocks;
    std::vector<double> m_tops;
    std::vector<std::optional<QColor>> m_backgrounds;
    QList<ChapterRegion *> m_handles;
    BlockColors m_colors;
    double m_cellWidth = ChapterBlock::kCellWidth;
    double m_laidOutWidth = -1;
    bool m_dirty = true;
    double m_height = 0;
    int m_cursorRow = -1;
    bool m_numberKeys = false;
    QString m_cellToolTip;

    TextPoint m_anchor;
    TextPoint m_head;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
    QAction *m_copyAction;
};

} // namespace ostrel
