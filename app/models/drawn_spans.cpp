/*
 * Cuts normalised note spans so that none overlap, and the earlier span keeps the shared text.
 */
#include "app/models/drawn_spans.h"

#include "app/models/note_spans.h"

#include <algorithm>

namespace ostrel {

QList<NoteSpan> drawnSpans(const QString &text, const QList<NoteSpan> &spans)
{
    if (text.isEmpty() || spans.isEmpty())
        return {};
    QList<NoteSpan> out;
    int cursor = 0;
    for (NoteSpan span : normalizeSpans(text, spans)) {
        // The cursor is the furthest end seen so far. Spans 0-5 and 3-8 draw as 0-5 and 5-8. A
        // span 2-4 after 0-5 becomes 5-4 and is dropped.
        span.start = std::max(span.start, cursor);
        if (span.start < span.end)
            out.push_back(span);
        cursor = std::max(cursor, span.end);
    }
    return out;
}

} // namespace ostrel
