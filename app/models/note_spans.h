#pragma once

// Keeping a note's style spans in step with its text. Offsets count UTF-16 units; ranges are
// half-open. None of these fail on out-of-range spans: normalizeSpans cuts them to the text.

#include "app/models/note_span.h"

#include <QList>
#include <QString>

#include <optional>

namespace ostrel {

// Spans cut to the text, without empty or unstyled ones, sorted by start (stable), with
// touching neighbours of equal style merged. Overlapping spans are never merged.
QList<NoteSpan> normalizeSpans(const QString &text, const QList<NoteSpan> &spans);

// The one edit that turns `oldText` into `newText`: it replaced [start, oldEnd) of the old
// text by [start, newEnd) of the new, found by the longest common prefix and then suffix.
struct TextEditRange {
    int start = 0;
    int oldEnd = 0;
    int newEnd = 0;

    bool operator==(const TextEditRange &) const = default;
};
TextEditRange findTextEdit(const QString &newText, const QString &oldText);

// The spans of `newText` after one edit turned `oldText` into it. The edit is found by the
// common prefix and suffix; spans after it move, spans across it lose the replaced part.
// Inserted text (inside a span or at its edges) gets only the typing style.
QList<NoteSpan> shiftSpansForEdit(const QString &newText, const QString &oldText, const NoteStyle &typingStyle,
                                  const QList<NoteSpan> &spans);

// Changes the style over [start, end): `underline` when given replaces the underline;
// clearColor removes the colour, else `colorValue` when given replaces it. Where spans
// overlap, the first one in the list decides a position's style. An invalid range only
// normalises.
QList<NoteSpan> applyStyleToRange(const QString &text, const QList<NoteSpan> &spans, int start, int end,
                                  std::optional<bool> underline, std::optional<qint64> colorValue,
                                  bool clearColor = false);

// True when start < end and every position in [start, end) lies in an underlined span.
bool rangeIsUnderlined(const QList<NoteSpan> &spans, int start, int end);

} // namespace ostrel
