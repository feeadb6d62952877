/*
 * ChapterBlock lays out and paints one block of a chapter column: a heading (its text, an optional
 * note and a closing break) or a verse row (the number right-aligned in a cell, then the verse
 * text beside it). The factories heading() and verse() build the block's text, its format ranges
 * and its QTextLayout, and for verses record each piece (bookmark, text, speaker, footnote) as a
 * span of that text. Then layOut() wraps the text at a width and measures piece rectangles and
 * paragraph widths, or estimate() guesses the height from another block's paragraph widths without
 * wrapping. Geometry, hits, selection positions, copying and painting all work in the block's own
 * coordinates, top-left at zero, and rely on the last layOut or estimate.
 */
#include "app/widgets/chapter_text/chapter_block.h"

#include "app/widgets/kit/icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

constexpr QChar kLineBreak(QChar::LineSeparator);
constexpr QChar kPlaceholder(0x200B); // zero-width space: the room of a marker or the bookmark
constexpr char32_t kBookmarkIcon = 0xe866;

// Lines of a fixed height share the extra room above and below the glyphs in proportion to
// the font's ascent and descent: the baseline's distance from a line's top.
double baselineIn(double lineHeight, const QFont &font)
{
    // Example: line height 24, ascent 15, descent 5 gives a baseline 24 * 15 / 20 = 18 below the
    // line's top; a font with no glyph height puts the baseline at the line's bottom.
    const QFontMetricsF metrics(font);
    const double glyphs = metrics.ascent() + metrics.descent();
    return glyphs > 0 ? lineHeight * metrics.ascent() / glyphs : lineHeight;
}

std::unique_ptr<QTextLayout> makeLayout(const QString &text, const QFont &font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    // Keep the shaped glyphs: painting then never shapes again.
    layout->setCacheEnabled(true);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    return layout;
}

// Lines `lineHeight` apart, the baseline `baseline` below each line's top; returns the height.
double layOutLines(QTextLayout *layout, double width, double lineHeight, double baseline)
{
    layout->beginLayout();
    int count = 0;
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // Every line is placed at a fixed pitch, whatever its own font metrics, so rangeRects and
        // positionAt can find line i at i * lineHeight. Example: the third line (count 2), pitch
        // 24, baseline 18, ascent 15 sits at 48 + 18 - 15 = 51.
        line.setPosition(QPointF(0, count * lineHeight + baseline - line.ascent()));
        ++count;
    }
    layout->endLayout();
    // At least one line's height, so a block whose text gives no line still takes room.
    return std::max(count, 1) * lineHeight;
}

} // namespace

ChapterBlock::~ChapterBlock() = default;

std::unique_ptr<ChapterBlock> ChapterBlock::heading(const VerseHeading &heading, const TextStyle &style, double scale)
{
    std::unique_ptr<ChapterBlock> block(new ChapterBlock);
    block->m_kind = Kind::heading;
    block->m_text = heading.text;
    if (heading.note && !heading.note->isEmpty())
        block->m_text += kLineBreak + *heading.note;
    // The heading always ends with a line break, which leaves an empty line before the verse.
    block->m_text += kLineBreak;
    const QFont font = style.font(scale);
    block->m_headingColor = style.qcolor();
    block->m_layout = makeLayout(block->m_text, font);
    block->m_lineHeight = style.lineHeight(scale);
    block->m_baseline = baselineIn(block->m_lineHeight, font);
    return block;
}

std::unique_ptr<ChapterBlock> ChapterBlock::verse(int verseIndex, const Verse &verse, const ChapterTextStyles &styles,
                                                  double scale, bool bookmarked)
{
    std::unique_ptr<ChapterBlock> block(new ChapterBlock);
    block->m_kind = Kind::verse;
    block->m_verseIndex = verseIndex;
    block->m_number = verse.number;
    block->m_bookmarked = bookmarked;

    const QFont textFont = styles.verseText.font(scale);
    block->m_markerFont = styles.footnoteMarker.font(scale);
    block->m_bookmarkSize = styles.bookmarkSize * scale;
    block->m_bookmarkFont = materialIconFont(block->m_bookmarkSize);
    const QFontMetricsF markerMetrics(block->m_markerFont);

    QString text;
    QList<QTextLayout::FormatRange> formats;
    // The returned pointer is used at once, before the next piece is appended.
    const auto addPiece = [&](PieceKind kind, int length, const QString &shown) {
        VersePiece piece;
        piece.kind = kind;
        piece.start = int(text.size());
        piece.length = length;
        piece.text = shown;
        block->m_pieces.append(piece);
        return &block->m_pieces.last();
    };
    // A zero-width character whose letter spacing is the room the mark needs.
    const auto addPlaceholder = [&](double room) {
        QTextLayout::FormatRange range;
        range.start = int(text.size());
        range.length = 1;
        QFont font = textFont;
        // The zero-width character has no glyph, so its letter spacing alone sets how wide its
        // slot is; paint draws the mark into that slot.
        font.setLetterSpacing(QFont::AbsoluteSpacing, room);
        range.format.setFont(font);
        formats.append(range);
        text += kPlaceholder;
    };

    if (bookmarked) {
        addPiece(PieceKind::bookmark, 1, QString());
        // The bookmark slot comes first, before any segment, so the mark leads the verse's first
        // line.
        addPlaceholder(block->m_bookmarkSize + kBookmarkGap);
    }
    for (const VerseSegment &segment : verse.segments) {
        if (segment.type == QLatin1String("text")) {
            if (segment.text.isEmpty())
                continue;
            addPiece(PieceKind::text, int(segment.text.size()), segment.text);
            text += segment.text;
        } else if (segment.type == QLatin1String("speaker")) {
            // The breaks before and after the label give the speaker a line of its own; the piece
            // starts after the first break, so its rectangles and copied text leave the breaks
            // out.
            text += kLineBreak;
            addPiece(PieceKind::speaker, int(segment.text.size()), segment.text);
            QTextLayout::FormatRange range;
            range.start = int(text.size());
            range.length = int(segment.text.size());
            range.format.setFont(styles.speaker.font(scale));
            formats.append(range);
            text += segment.text;
            text += kLineBreak;
        } else if (segment.type == QLatin1String("footnote") && segment.footnote) {
            VersePiece *piece = addPiece(PieceKind::footnote, 1, segment.footnote->caller);
            piece->footnote = segment.footnote;
            // Room for the caller as drawn in the marker font, plus the padding on both sides;
            // paint starts the caller one padding into the slot.
            addPlaceholder(2 * kMarkerPadding + markerMetrics.horizontalAdvance(segment.footnote->caller));
        }
    }
    block->m_text = text;
    block->m_layout = makeLayout(text, textFont);
    block->m_layout->setFormats(formats);
    block->m_lineHeight = styles.verseText.lineHeight(scale);
    block->m_baseline = baselineIn(block->m_lineHeight, textFont);
    // Marks centre on the middle of the text's glyphs, as an inline box aligned to the middle does.
    const QFontMetricsF textMetrics(textFont);
    // Example: baseline 18, ascent 15, descent 5 puts the middle at 18 - (15 - 5) / 2 = 13 below
    // the line's top.
    block->m_middle = block->m_baseline - (textMetrics.ascent() - textMetrics.descent()) / 2;

    // The number sits on one line of its own height, right-aligned in the cell.
    const QFont numberFont = styles.verseNumber.font(scale);
    block->m_numberLayout = makeLayout(verse.number, numberFont);
    block->m_numberLineHeight = styles.verseNumber.lineHeight(scale);
    block->m_numberBaseline = baselineIn(block->m_numberLineHeight, numberFont);
    block->m_numberLayout->beginLayout();
    QTextLine line = block->m_numberLayout->createLine();
    if (line.isValid()) {
        // As many columns as the number has characters keep it on one line; its natural width is
        // what paint uses to right-align it in the cell.
        line.setNumColumns(int(verse.number.size()));
        line.setPosition(QPointF(0, block->m_numberBaseline - line.ascent()));
        block->m_numberAdvance = line.naturalTextWidth();
    }
    block->m_numberLayout->endLayout();
    return block;
}

double ChapterBlock::layOut(double width, double cellWidth)
{
    m_width = width;
    m_cellWidth = cellWidth;
    // A verse's text starts after the cell and the gap; the width never drops below 1, even when
    // the cell is wider than the block.
    const double textWidth = std::max(1.0, m_kind == Kind::heading ? width : width - (cellWidth + kCellGap));
    m_textHeight = layOutLines(m_layout.get(), textWidth, m_lineHeight, m_baseline);
    measureLines(textWidth);
    if (m_kind == Kind::heading) {
        m_rowHeight = m_textHeight;
        m_height = m_textHeight;
        return m_height;
    }
    // The row is as tall as the taller of the number cell and the wrapped text, so a one-line
    // verse with a tall cell still fits its number.
    m_rowHeight = std::max(cellRect().height(), m_textHeight);
    m_height = m_rowHeight + kBelowRow;

    // Only layOut fills piece rectangles; hits on pieces and the marks need them.
    for (VersePiece &piece : m_pieces)
        piece.rects = rangeRects(piece.start, piece.start + piece.length);
    return m_height;
}

void ChapterBlock::measureLines(double textWidth)
{
    // Paragraph widths are kept in line heights, not pixels, so estimate() can reuse them after
    // the scale changes: each block multiplies them by its own line height.
    m_paragraphWidths = {0};
    m_wrapLoss = 0;
    m_wrapped = 0;
    if (m_lineHeight <= 0)
        return;
    const int count = m_layout->lineCount();
    for (int i = 0; i < count; ++i) {
        const QTextLine line = m_layout->lineAt(i);
        m_paragraphWidths.last() += line.naturalTextWidth() / m_lineHeight;
        const int end = line.textStart() + line.textLength();
        // A line that ends at a forced break ends its paragraph (the empty last line of a
        // heading belongs to the paragraph its break opened).
        const bool forced = line.textLength() > 0 && end <= m_text.size() && m_text[end - 1] == kLineBreak;
        if (forced && i + 1 < count) {
            m_paragraphWidths.append(0);
        } else if (!forced && i + 1 < count) {
            // The room a wrapped line leaves unused, in line heights, summed over every wrapped
            // line; the last line of the text never counts.
            m_wrapLoss += std::max(0.0, textWidth - line.naturalTextWidth()) / m_lineHeight;
            ++m_wrapped;
        }
    }
}

double ChapterBlock::textWidthAt(double width, double cellWidth) const
{
    return std::max(1.0, m_kind == Kind::heading ? width : width - (cellWidth + kCellGap));
}

double ChapterBlock::estimatedLines(double textWidth, double wrapLoss, double bias) const
{
    // A paragraph that fits takes one line; a longer one fills its lines but for the room a
    // wrap leaves, and its last line is about half full.
    const double room = std::max(m_lineHeight, textWidth - wrapLoss * m_lineHeight);
    double lines = 0;
    for (const double units : m_paragraphWidths) {
        const double advance = units * m_lineHeight;
        // Example: line height 20, text width 300, wrap loss 0.5 gives room 290; a paragraph of 30
        // units (600 px) counts max(1, 0.5 + bias + 600 / 290), about 2.57 lines at bias 0.
        lines += advance <= textWidth ? 1.0 : std::max(1.0, 0.5 + bias + advance / room);
    }
    return std::max(lines, 1.0);
}

std::optional<double> ChapterBlock::lineBias(double wrapLoss) const
{
    // Without a wrapped line the estimate is always right for each paragraph, so it gives nothing
    // to correct by; a zero line height would divide by zero.
    if (m_wrapped == 0 || m_lineHeight <= 0)
        return std::nullopt;
    const double lines = std::round(m_textHeight / m_lineHeight);
    // The real line count less the unbiased estimate at the same width. Example: three laid-out
    // lines against an estimate of 2.57 give a bias of 0.43, which callers can pass back to
    // estimate().
    return lines - estimatedLines(textWidthAt(m_width, m_cellWidth), wrapLoss, 0);
}

double ChapterBlock::estimate(double width, double cellWidth, const ChapterBlock &previous, double wrapLoss,
                              double bias)
{
    m_width = width;
    m_cellWidth = cellWidth;
    // The estimate rests on `previous`'s paragraph widths, not this block's own text.
    m_paragraphWidths = previous.m_paragraphWidths;
    m_wrapLoss = 0;
    m_wrapped = 0;
    // Cleared rectangles mean an estimated block reports no piece hits and paints no marks until
    // layOut runs.
    for (VersePiece &piece : m_pieces)
        piece.rects.clear();
    m_textHeight = estimatedLines(textWidthAt(width, cellWidth), wrapLoss, bias) * m_lineHeight;
    if (m_kind == Kind::heading) {
        m_rowHeight = m_textHeight;
        m_height = m_textHeight;
        return m_height;
    }
    m_rowHeight = std::max(cellRect().height(), m_textHeight);
    m_height = m_rowHeight + kBelowRow;
    return m_height;
}

QList<QRectF> ChapterBlock::rangeRects(int from, int to) const
{
    const double textX = m_cellWidth + kCellGap;
    QList<QRectF> rects;
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const int a = std::max(from, line.textStart());
        const int b = std::min(to, line.textStart() + line.textLength());
        if (a >= b)
            continue;
        const double x1 = line.cursorToX(a);
        const double x2 = line.cursorToX(b);
        // Rectangles stand at the fixed pitch layOutLines set, shifted right past the number cell
        // and gap.
        rects.append(QRectF(textX + std::min(x1, x2), i * m_lineHeight, std::abs(x2 - x1), m_lineHeight));
    }
    return rects;
}

QRectF ChapterBlock::rowRect() const
{
    return QRectF(0, 0, m_width, m_rowHeight);
}

QRectF ChapterBlock::cellRect() const
{
    return QRectF(0, 0, m_cellWidth, std::max(kCellMinHeight, m_numberLineHeight));
}

QRectF ChapterBlock::textRect() const
{
    if (m_kind == Kind::heading)
        return QRectF(0, 0, m_width, m_textHeight);
    const double x = m_cellWidth + kCellGap;
    return QRectF(x, 0, std::max(0.0, m_width - x), m_textHeight);
}

BlockHit ChapterBlock::hitAt(QPointF point) const
{
    if (m_kind != Kind::verse)
        return {};
    // The number cell is checked before the pieces, so a tap there never counts as a tap on text.
    if (cellRect().contains(point))
        return {BlockHit::Part::numberCell, -1};
    for (int i = 0; i < m_pieces.size(); ++i) {
        for (const QRectF &rect : m_pieces[i].rects) {
            if (rect.contains(point))
                return {BlockHit::Part::piece, i};
        }
    }
    return {};
}

int ChapterBlock::positionAt(QPointF point) const
{
    if (m_kind != Kind::verse || m_layout->lineCount() == 0)
        return 0;
    if (point.y() < 0)
        return 0;
    const int index = int(point.y() / m_lineHeight);
    if (index >= m_layout->lineCount())
        return int(m_text.size());
    const QTextLine line = m_layout->lineAt(index);
    const double x = point.x() - (m_cellWidth + kCellGap);
    if (x <= 0)
        return line.textStart();
    return line.xToCursor(x);
}

QString ChapterBlock::copyText(int from, int to) const
{
    from = std::clamp(from, 0, int(m_text.size()));
    to = std::clamp(to, from, int(m_text.size()));
    // The slots of bookmark and footnote marks are left out of copied text; line separators,
    // including those around a speaker, become newlines.
    QList<bool> skipped(m_text.size(), false);
    for (const VersePiece &piece : m_pieces) {
        if (piece.kind == PieceKind::bookmark || piece.kind == PieceKind::footnote) {
            for (int i = piece.start; i < piece.start + piece.length; ++i)
                skipped[i] = true;
        }
    }
    QString out;
    out.reserve(to - from);
    for (int i = from; i < to; ++i) {
        if (skipped[i])
            continue;
        out += m_text[i] == kLineBreak ? QChar(u'\n') : m_text[i];
    }
    return out;
}

void ChapterBlock::paint(QPainter *painter, QPointF origin, const BlockColors &colors,
                         const std::optional<QColor> &background, int selectFrom, int selectTo) const
{
    if (m_kind == Kind::heading) {
        painter->setPen(m_headingColor);
        m_layout->draw(painter, origin);
        return;
    }
    const double textX = m_cellWidth + kCellGap;

    // The fills come before the selection and the text, so both paint over the highlight.
    if (background) {
        // Behind the number (as high as a text line, so that it joins the text's fill) and
        // behind every text piece and speaker label; never behind the marks.
        if (m_numberAdvance > 0)
            painter->fillRect(QRectF(origin.x() + m_cellWidth - m_numberAdvance, origin.y(), m_numberAdvance,
                                     m_lineHeight),
                              *background);
        for (const VersePiece &piece : m_pieces) {
            if (piece.kind != PieceKind::text && piece.kind != PieceKind::speaker)
                continue;
            for (const QRectF &rect : piece.rects)
                painter->fillRect(rect.translated(origin), *background);
        }
    }

    // Overlays recolour the speaker labels and then the selection, so selected speaker text takes
    // the selected-text colour.
    QList<QTextLayout::FormatRange> overlays;
    if (selectFrom != selectTo) {
        const QList<QRectF> selected = rangeRects(std::min(selectFrom, selectTo), std::max(selectFrom, selectTo));
        for (const QRectF &rect : selected)
            painter->fillRect(rect.translated(origin), colors.selection);
    }
    for (const VersePiece &piece : m_pieces) {
        if (piece.kind != PieceKind::speaker)
            continue;
        QTextLayout::FormatRange range;
        range.start = piece.start;
        range.length = piece.length;
        range.format.setForeground(colors.speaker);
        overlays.append(range);
    }
    if (selectFrom != selectTo) {
        QTextLayout::FormatRange range;
        range.start = std::min(selectFrom, selectTo);
        range.length = std::abs(selectTo - selectFrom);
        range.format.setForeground(colors.selectedText);
        overlays.append(range);
    }

    painter->setPen(colors.number);
    // The number's left edge is the cell's width less its advance, which right-aligns it in the
    // cell.
    m_numberLayout->draw(painter, QPointF(origin.x() + m_cellWidth - m_numberAdvance, origin.y()));
    painter->setPen(colors.text);
    m_layout->draw(painter, QPointF(origin.x() + textX, origin.y()), overlays);

    // The marks, centred on their text line.
    const QFontMetricsF marker(m_markerFont);
    for (const VersePiece &piece : m_pieces) {
        if (piece.rects.isEmpty())
            continue;
        const QRectF room = piece.rects.first().translated(origin);
        if (piece.kind == PieceKind::footnote) {
            painter->setFont(m_markerFont);
            painter->setPen(colors.marker);
            // The marker's glyph middle is set on the text's glyph middle: its baseline goes half
            // its ascent less descent below m_middle.
            const double baseline = room.top() + m_middle + (marker.ascent() - marker.descent()) / 2;
            painter->drawText(QPointF(room.left() + kMarkerPadding, baseline), piece.text);
        } else if (piece.kind == PieceKind::bookmark) {
            painter->setFont(m_bookmarkFont);
            painter->setPen(colors.bookmark);
            // A square of the bookmark size, centred on the text's middle, holds the glyph centred
            // within it.
            painter->drawText(QRectF(room.left(), room.top() + m_middle - m_bookmarkSize / 2, m_bookmarkSize,
                                     m_bookmarkSize),
                              Qt::AlignCenter, materialGlyph(kBookmarkIcon));
        }
    }
}

} // namespace ostrel
