/*
 * Applies the controller's spans to its document as display formats, block by block.
 * highlightBlock finds the spans that overlap a block, clips them to it and formats each through
 * formatFor. The controller's spansChanged reformats only the blocks in the changed range, and
 * setLook supplies the style, brightness and scale the formats need.
 */
#include "app/widgets/note/note_span_highlighter.h"

#include "app/models/note_text_controller.h"
#include "app/theme/text_format_bridge.h"
#include "app/widgets/note/note_ink_paint.h"

#include <QTextDocument>

#include <algorithm>

namespace ostrel {

NoteSpanHighlighter::NoteSpanHighlighter(NoteTextController *controller, QObject *parent)
    : QSyntaxHighlighter(parent), m_controller(controller)
{
    setDocument(controller->document());
    connect(controller, &NoteTextController::spansChanged, this, &NoteSpanHighlighter::redraw);
}

void NoteSpanHighlighter::setLook(const TextStyle &baseStyle, Brightness brightness, double textScale)
{
    // Equal values skip the rehighlight, since it reformats every block.
    if (baseStyle == m_baseStyle && brightness == m_brightness && textScale == m_textScale)
        return;
    m_baseStyle = baseStyle;
    m_brightness = brightness;
    m_textScale = textScale;
    rehighlight();
}

void NoteSpanHighlighter::highlightBlock(const QString &text)
{
    // Once the controller is gone, blocks get no span formats.
    if (!m_controller)
        return;
    const QList<NoteSpan> &drawn = m_controller->drawnSpans();
    const int blockStart = currentBlock().position();
    const int blockEnd = blockStart + int(text.size());
    // The spans are sorted and never overlap: the first one ending inside the block.
    auto it = std::upper_bound(drawn.cbegin(), drawn.cend(), blockStart,
                               [](int position, const NoteSpan &span) { return position < span.end; });
    for (; it != drawn.cend() && it->start < blockEnd; ++it) {
        // Spans are clipped to the block: a span from 5 to 12 over a block that starts at 8 with
        // 10 characters is formatted from offset 0 for 4 characters.
        const int from = std::max(it->start, blockStart);
        const int to = std::min(it->end, blockEnd);
        if (from < to)
            setFormat(from - blockStart, to - from, formatFor(*it));
    }
}

void NoteSpanHighlighter::redraw(int from, int to)
{
    const QTextDocument *doc = document();
    if (!doc || from >= to)
        return;
    // Starts at the block holding from and stops at the first block that begins at or past to.
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to; block = block.next())
        rehighlightBlock(block);
}

QTextCharFormat NoteSpanHighlighter::formatFor(const NoteSpan &span) const
{
    // A stored size is the base style at that size; the rest only changes what the span sets.
    QTextCharFormat format =
        span.fontSize ? textCharFormat(m_baseStyle.copyWith(*span.fontSize), m_textScale) : QTextCharFormat();
    // Underline is set either way, so false is stated outright too.
    format.setFontUnderline(span.underline);
    if (span.colorValue)
        format.setForeground(noteInkColor(*span.colorValue, m_brightness));
    return format;
}

} // namespace ostrel
