#pragma once

// The painted column of a chapter: its blocks (headings and verse rows) stacked top to bottom
// across the full width. It lays them out once per width, paints only what is exposed, and
// turns the pointer into taps and selections. After a restyle (another text size) it lays out
// at once only what shows in the scroll area around it, and the rest in short slices after the
// frame; until then the other blocks stand at estimated heights, and a block is laid out on the
// spot when a tap, a handle or a caller needs its place. A column that keeps its place holds
// the line it is read at still while blocks above it settle:
// - a click on the number cell or on a text piece reports the verse, a click on a footnote
//   marker reports the footnote; a speaker label, the bookmark mark and the gaps report nothing;
// - a drag selects text (across verses) and reports nothing; Ctrl+C and the context menu copy it;
// - it never takes the keyboard focus, so the reader's keys keep working; the reader's verse
//   cursor is drawn as a ring around its row.
// Its parts carry their keys on light handles (ChapterRegion), one per heading, verse row and
// (with number keys) number cell.

#include "app/widgets/chapter_text/chapter_block.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QTimer;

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
    // The same blocks at another font: the blocks in view are laid out now, the others get
    // estimated heights from the blocks they replace and are laid out after the frame.
    void restyleBlocks(std::vector<std::unique_ptr<ChapterBlock>> blocks);
    // Whether this column holds the reading line still in its scroll area (the reader's base
    // column): across a restyle, and while estimated blocks above it are laid out.
    void setKeepsPlace(bool keeps) { m_keepsPlace = keeps; }
    // Replaces one block in place (a verse whose bookmark mark came or went).
    void replaceBlock(int index, std::unique_ptr<ChapterBlock> block);
    // The background of the verse row at `index`; repaints only that row.
    void setBackground(int index, std::optional<QColor> background);
    std::optional<QColor> background(int index) const;
    void setColors(const BlockColors &colors);
    // The colour of the heading block at `index`; repainted with the next setColors.
    void setHeadingColor(int index, const QColor &color);

    int blockCount() const { return int(m_blocks.size()); }
    const ChapterBlock *block(int index) const;
    double blockTop(int index) const;
    // The block of the verse at that index of the verses, or -1.
    int blockOfVerse(int verseIndex) const;
    // The verse text of the row at `index`, in this widget's coordinates.
    QRect verseTextRect(int index);
    // The number cell's width for the blocks now held.
    double cellWidth() const { return m_cellWidth; }
    double laidOutWidth() const { return m_laidOutWidth; }

    // Lays the blocks out at the present width now, when not done yet.
    void ensureLaidOut();
    // Lays out the block at `index` now when it only has an estimated height.
    void ensureBlock(int index);
    // Whether every block is laid out (none waits for a slice after the frame).
    bool fullyLaidOut() const { return m_pending == 0; }
    // The share of the scroll area's height, from its top, of the line the column is read at.
    static constexpr double kReadingLine = 0.15;
    // How long blocks wait for their slices when the column is not painted after a restyle.
    static constexpr int kSlicesUnpaintedMs = 50;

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

    // A point held still in the scroll area: in a block, at a share of its height, and where
    // in the area it stands (the reading line, or where a block stood).
    struct Anchor {
        int block = -1;
        double share = 0;
        double at = 0;
    };

    void layOut();
    // Places the blocks from `from` on below one another.
    void restack(int from);
    // Lays out block `index` at the present width; returns whether its height changed.
    bool layOutBlock(int index);
    // Lays out the blocks that show in the scroll area now.
    void layOutVisible();
    // One slice of the blocks that wait, a few milliseconds long.
    void layOutSlice();
    // The innermost scroll area showing the column, or none.
    QAbstractScrollArea *scrollArea() const;
    Anchor anchorNow() const;
    // Scrolls so that the anchor's point stands on the reading line again.
    void holdAnchor();
    // Restacks from `from`, then holds the reading line still when this column keeps its place.
    void settle(int from);
    void makeHandles(bool numberKeys);
    int blockAt(double y) const;
    TextPoint textPointAt(QPointF point);
    // The selected range within one block, or none.
    std::optional<std::pair<int, int>> selectionIn(int index) const;
    void setSelection(TextPoint anchor, TextPoint head);
    void tap(QPointF at);
    BlockHit hitAt(QPointF point, int *index);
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
    std::vector<char> m_laid; // laid out (rather than estimated) at the present width
    int m_pending = 0;        // blocks that wait for a slice
    int m_unsettled = std::numeric_limits<int>::max(); // the first block laid out since the last restack
    QTimer *m_slices;
    bool m_keepsPlace = false;
    Anchor m_hold;            // held while blocks settle; dropped when the user scrolls
    bool m_scrolling = false; // the column moves the scroll bar itself
    QPointer<QAbstractScrollArea> m_area;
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
