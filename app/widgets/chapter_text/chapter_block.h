#pragma once

// One block of a chapter column: a heading line, or a verse row (the number cell, a gap and
// the verse text). A block shapes its text once per font and lays it out once per width; it
// paints itself and answers which piece of it a point falls on.
//
// A verse's text is one QTextLayout. The bookmark mark and the footnote markers are drawn over
// a zero-width space whose letter spacing keeps their room in the line, so that they can be
// centred on the text line and never end up in copied text.

#include "app/models/bible_chapter.h"
#include "app/widgets/chapter_text/chapter_text_styles.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QTextLayout;

namespace ostrel {

// What a piece of a verse's text is and does.
enum class PieceKind {
    bookmark, // the bookmark mark: not tappable
    text,     // running text: a tap reports the verse
    speaker,  // a speaker label on a line of its own: not tappable
    footnote, // a footnote marker: a tap reports the footnote
};

struct VersePiece {
    PieceKind kind = PieceKind::text;
    int start = 0; // in the block's laid-out text
    int length = 0;
    QString text; // what it shows: the segment's text, the footnote's caller; empty for the bookmark
    std::optional<Footnote> footnote;
    QList<QRectF> rects; // where it stands, one per line it takes, in block coordinates
};

// Where a point falls in a block.
struct BlockHit {
    enum class Part { none, numberCell, piece };
    Part part = Part::none;
    int piece = -1; // with Part::piece
};

// The colours a block is painted with.
struct BlockColors {
    QColor text;
    QColor number;
    QColor speaker;
    QColor marker;
    QColor bookmark;
    QColor selection;
    QColor selectedText;
    QColor cursor; // the ring around the keyboard's verse
};

class ChapterBlock {
public:
    enum class Kind { heading, verse };

    // Space kept free on each side of a footnote marker, and after the bookmark mark.
    static constexpr double kMarkerPadding = 4;
    static constexpr double kBookmarkGap = 4;
    // The number cell: at least this wide (see verseNumberCellWidth) and this high (the tap target).
    static constexpr double kCellWidth = 28;
    static constexpr double kCellMinHeight = 44;
    static constexpr double kCellGap = 8;
    static constexpr double kBelowRow = 2;

    static std::unique_ptr<ChapterBlock> heading(const VerseHeading &heading, const TextStyle &style, double scale);
    static std::unique_ptr<ChapterBlock> verse(int verseIndex, const Verse &verse, const ChapterTextStyles &styles,
                                               double scale, bool bookmarked);
    ~ChapterBlock();

    Kind kind() const { return m_kind; }
    bool isVerse() const { return m_kind == Kind::verse; }
    // A heading's colour (another theme): nothing to shape or lay out again.
    void setHeadingColor(const QColor &color) { m_headingColor = color; }
    int verseIndex() const { return m_verseIndex; }
    const QString &number() const { return m_number; }
    const QString &text() const { return m_text; }
    const QList<VersePiece> &pieces() const { return m_pieces; }
    bool bookmarked() const { return m_bookmarked; }

    // The width the verse number takes at its font.
    double numberAdvance() const { return m_numberAdvance; }

    // Lays the block out across `width` with the number cell `cellWidth` wide; returns the
    // block's height (a verse row's 2 px below it included).
    double layOut(double width, double cellWidth);
    double height() const { return m_height; }
    // A height for the same text at another size or width without shaping it: from the line
    // widths `previous` (the block before a restyle) measured, in units of its line height;
    // `wrapLoss` is the room a wrapped line leaves free (in the same units) and `bias` the
    // lines the guess missed on average per wrapping paragraph at the size before. The pieces
    // have no places until the block is laid out.
    double estimate(double width, double cellWidth, const ChapterBlock &previous, double wrapLoss, double bias);
    // For a laid-out block with a wrapped line: its real lines less the guess from its widths.
    std::optional<double> lineBias(double wrapLoss) const;
    // What the block's lines measured, for estimates: the free room summed over lines that
    // wrapped, and how many wrapped.
    double wrapLossSum() const { return m_wrapLoss; }
    int wrappedLines() const { return m_wrapped; }

    // Parts of a verse row, in block coordinates.
    QRectF rowRect() const;
    QRectF cellRect() const;
    QRectF textRect() const;

    BlockHit hitAt(QPointF point) const;
    // The text position nearest to the point, for selections.
    int positionAt(QPointF point) const;
    // The shown text from `from` to `to`, markers and the bookmark left out, line breaks as "\n".
    QString copyText(int from, int to) const;

    // Paints at `origin`. `background` lies behind the number and every text piece and
    // speaker label; the selection runs from `selectFrom` to `selectTo` when they differ.
    void paint(QPainter *painter, QPointF origin, const BlockColors &colors, const std::optional<QColor> &background,
               int selectFrom, int selectTo) const;

private:
    ChapterBlock() = default;
    // Where the text from `from` to `to` stands, one rect per line it takes, in block coordinates.
    QList<QRectF> rangeRects(int from, int to) const;
    double textWidthAt(double width, double cellWidth) const;
    double estimatedLines(double textWidth, double wrapLoss, double bias) const;
    // Fills the paragraph widths and the wrap loss from the lines just laid out.
    void measureLines(double textWidth);

    Kind m_kind = Kind::verse;
    int m_verseIndex = -1;
    QString m_number;
    QString m_text;
    QList<VersePiece> m_pieces;
    bool m_bookmarked = false;
    std::unique_ptr<QTextLayout> m_layout;
    std::unique_ptr<QTextLayout> m_numberLayout;
    QColor m_headingColor; // a heading's colour comes with its style
    QFont m_markerFont;
    QFont m_bookmarkFont;
    double m_bookmarkSize = 0;
    double m_lineHeight = 0;       // of the text
    double m_baseline = 0;         // from a line's top to its baseline
    double m_middle = 0;           // from a line's top to the middle of its glyphs
    double m_numberLineHeight = 0;
    double m_numberBaseline = 0;
    double m_numberAdvance = 0;
    // The width of each paragraph's text (runs between forced line breaks) in line heights.
    QList<double> m_paragraphWidths;
    double m_wrapLoss = 0;
    int m_wrapped = 0;
    // Set by layOut (or estimate).
    double m_cellWidth = kCellWidth;
    double m_width = 0;
    double m_textHeight = 0;
    double m_rowHeight = 0;
    double m_height = 0;
};

} // namespace ostrel
