/*
 * Keeps style spans in step with text edits and style changes. findTextEdit finds the one replaced
 * region, which shiftSpansForEdit uses to move, cut and add spans; applyStyleToRange rebuilds
 * spans as runs between cut points. Both return through normalizeSpans; rangeIsUnderlined only
 * reads spans.
 */
#include "app/models/note_spans.h"

#include <algorithm>
#include <vector>

namespace ostrel {

QList<NoteSpan> normalizeSpans(const QString &text, const QList<NoteSpan> &spans)
{
    const int length = int(text.size());
    QList<NoteSpan> kept;
    for (NoteSpan s : spans) {
        // Start is clamped first so end lies in [start, length]; on a 10-unit text, [12, 20)
        // becomes [10, 10) and is dropped as empty.
        s.start = std::clamp(s.start, 0, length);
        s.end = std::clamp(s.end, s.start, length);
        if (s.start < s.end && s.hasStyle())
            kept.push_back(s);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const NoteSpan &a, const NoteSpan &b) { return a.start < b.start; });

    QList<NoteSpan> out;
    for (const NoteSpan &s : kept) {
        // Only touching spans merge: [0,3) and [3,5) of one style become [0,5), while overlapping
        // [0,4) and [2,6) stay apart.
        if (!out.isEmpty() && out.last().end == s.start && out.last().sameStyle(s))
            out.last().end = s.end;
        else
            out.push_back(s);
    }
    return out;
}

TextEditRange findTextEdit(const QString &newText, const QString &oldText)
{
    const int oldLength = int(oldText.size());
    const int newLength = int(newText.size());
    int prefix = 0;
    while (prefix < oldLength && prefix < newLength && oldText.at(prefix) == newText.at(prefix))
        ++prefix;
    int oldEnd = oldLength;
    int newEnd = newLength;
    // Stopping at prefix keeps prefix and suffix from overlapping; old "aa" to new "aaa" gives
    // prefix 2 and no suffix, so {2, 2, 3}.
    while (oldEnd > prefix && newEnd > prefix && oldText.at(oldEnd - 1) == newText.at(newEnd - 1)) {
        --oldEnd;
        --newEnd;
    }
    return {prefix, oldEnd, newEnd};
}

QList<NoteSpan> shiftSpansForEdit(const QString &newText, const QString &oldText, const NoteStyle &typingStyle,
                                  const QList<NoteSpan> &spans)
{
    const auto [prefix, oldEnd, newEnd] = findTextEdit(newText, oldText);
    const int delta = newEnd - oldEnd;

    QList<NoteSpan> out;
    for (const NoteSpan &s : spans) {
        if (s.end <= prefix) {
            out.push_back(s);
        } else if (s.start >= oldEnd) {
            NoteSpan moved = s;
            moved.start += delta;
            moved.end += delta;
            out.push_back(moved);
        } else {
            // A span across the edit keeps only its parts outside it, so replaced text loses the
            // span's style.
            if (s.start < prefix) {
                NoteSpan front = s;
                front.end = prefix;
                out.push_back(front);
            }
            if (s.end > oldEnd) {
                NoteSpan back = s;
                back.start = newEnd;
                back.end = s.end + delta;
                out.push_back(back);
            }
        }
    }
    // The inserted range overlaps no kept piece, since each ends by prefix or starts at or after
    // newEnd.
    if (newEnd > prefix && (typingStyle.underline || typingStyle.colorValue))
        out.push_back({prefix, newEnd, typingStyle.underline, typingStyle.colorValue, std::nullopt});
    return normalizeSpans(newText, out);
}

QList<NoteSpan> applyStyleToRange(const QString &text, const QList<NoteSpan> &spans, int start, int end,
                                  std::optional<bool> underline, std::optional<qint64> colorValue, bool clearColor)
{
    const int length = int(text.size());
    if (!(start < end && start >= 0 && end <= length))
        return normalizeSpans(text, spans);

    // The style is constant between consecutive cut points, so each piece between them is a
    // run (or part of one; normalizeSpans joins equal neighbours again).
    std::vector<int> cuts{0, length, start, end};
    for (const NoteSpan &s : spans) {
        for (int p : {s.start, s.end}) {
            if (p > 0 && p < length)
                cuts.push_back(p);
        }
    }
    // Sorted and deduplicated, neighbouring cuts bound non-empty pieces; text length 10, range
    // [2,5) and span [4,8) give cuts 0,2,4,5,8,10.
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());

    QList<NoteSpan> rebuilt;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const int from = cuts[i];
        const int to = cuts[i + 1];
        NoteSpan run{from, to, false, std::nullopt, std::nullopt};
        // Each piece takes the style of the first span covering its start; an uncovered piece
        // stays unstyled and is dropped unless the change styles it.
        const auto owner = std::find_if(spans.cbegin(), spans.cend(),
                                        [from](const NoteSpan &s) { return s.start <= from && from < s.end; });
        if (owner != spans.cend()) {
            run.underline = owner->underline;
            run.colorValue = owner->colorValue;
            run.fontSize = owner->fontSize;
        }
        // Start and end are cut points, so each piece lies wholly inside or outside the range and
        // testing its start suffices.
        if (from >= start && from < end) {
            if (underline)
                run.underline = *underline;
            if (clearColor)
                run.colorValue.reset();
            else if (colorValue)
                run.colorValue = colorValue;
        }
        rebuilt.push_back(run);
    }
    return normalizeSpans(text, rebuilt);
}

bool rangeIsUnderlined(const QList<NoteSpan> &spans, int start, int end)
{
    if (start >= end)
        return false;
    QList<NoteSpan> underlined;
    for (const NoteSpan &s : spans) {
        if (s.underline && s.start < s.end)
            underlined.push_back(s);
    }
    std::sort(underlined.begin(), underlined.end(),
              [](const NoteSpan &a, const NoteSpan &b) { return a.start < b.start; });
    // Sweep: `covered` is the first position not yet known to be underlined.
    int covered = start;
    for (const NoteSpan &s : underlined) {
        // Later spans start no earlier, so a gap here means the range is not fully underlined.
        if (s.start > covered)
            break;
        covered = std::max(covered, s.end);
        if (covered >= end)
            return true;
    }
    return false;
}

} // namespace ostrel
