/*
 * Splits one verse into several at given opening words. splitVerse finds each start in the verse's
 * plain text: it must occur exactly once, follow a space, and come after the previous start. Then
 * it walks the segments with a running offset that only text segments advance. It cuts text at
 * each offset and opens a verse numbered one higher, while non-text segments stay with whichever
 * verse is current. trimEnd strips the trailing spaces from each part before the next one opens.
 */
#include "tools/osis2assets/verse_split.h"

namespace ostrel::osis {
namespace {

// A verse that now ends where the next begins loses the space that parted them.
void trimEnd(Verse &verse)
{
    // Only the last non-empty text segment is trimmed; footnotes, speakers and empty texts after
    // it are skipped.
    for (qsizetype i = verse.segments.size() - 1; i >= 0; --i) {
        Segment &segment = verse.segments[i];
        if (segment.kind != Segment::Kind::Text || segment.text.isEmpty())
            continue;
        while (segment.text.endsWith(u' '))
            segment.text.chop(1);
        if (segment.text.isEmpty() && !segment.crossRef)
            verse.segments.removeAt(i);
        return;
    }
}

} // namespace

std::optional<QList<Verse>> splitVerse(const Verse &verse, const QStringList &starts, QString *error)
{
    const QString plain = verse.plainText();
    QList<qsizetype> cuts;
    for (const QString &start : starts) {
        // An empty start maps to -1 so it fails the check below.
        const qsizetype at = start.isEmpty() ? -1 : plain.indexOf(start);
        // at <= 0 rejects a start that is missing or at offset 0, and the count check rejects one
        // that occurs twice.
        if (at <= 0 || plain[at - 1] != u' ' || plain.count(start) != 1) {
            *error = QStringLiteral("expected \"%1\" once in the verse's text, after a space").arg(start);
            return std::nullopt;
        }
        // cuts.size()-1 indexes the start just found before this one.
        if (!cuts.isEmpty() && at <= cuts.last()) {
            *error = QStringLiteral("expected \"%1\" after \"%2\"").arg(start, starts[cuts.size() - 1]);
            return std::nullopt;
        }
        cuts << at;
    }

    // The first part keeps the original number and all headings.
    QList<Verse> out{Verse{verse.number, verse.headings, {}}};
    qsizetype pos = 0; // offset of the segment in the plain text
    // Taken by value because the text is shortened as cuts are applied.
    for (Segment segment : verse.segments) {
        if (segment.kind != Segment::Kind::Text) {
            out.last().segments.append(segment);
            continue;
        }
        const qsizetype end = pos + segment.text.size();
        // out.size()-1 is the index of the next unapplied cut, and it loops because one segment
        // can hold several cuts. For example, with pos 0 and the text "He said. And then", a cut
        // at 9 gives at=9. The first part gets "He said. ", which is trimmed to "He said.", and
        // "And then" starts the next verse.
        while (out.size() - 1 < cuts.size() && cuts[out.size() - 1] < end) {
            const qsizetype at = cuts[out.size() - 1] - pos;
            // at is 0 when the cut falls exactly at this segment's start: nothing is moved, but a
            // new verse still opens.
            if (at > 0) {
                // The cross reference rides on the text it follows: the second part.
                out.last().segments.append({Segment::Kind::Text, segment.text.left(at), std::nullopt, {}});
                segment.text.remove(0, at);
                pos += at;
            }
            trimEnd(out.last());
            // Later parts are numbered one past the previous part and carry no headings.
            out.append(Verse{verse.number + int(out.size()), {}, {}});
        }
        out.last().segments.append(segment);
        pos = end;
    }
    return out;
}

} // namespace ostrel::osis
