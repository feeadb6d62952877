/*
 * Joins a verse's text segments, leaving footnotes and speaker labels out.
 */
#include "tools/osis2assets/bible_text.h"

namespace ostrel::osis {

QString Verse::plainText() const
{
    QString out;
    for (const Segment &segment : segments)
        if (segment.kind == Segment::Kind::Text)
            out += segment.text;
    return out;
}

} // namespace ostrel::osis
