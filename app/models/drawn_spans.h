#pragma once

// Which styles the text of a note is drawn with: the spans, normalised against the text,
// cut so that no two overlap. Spans from stored or synced notes may overlap (they are never
// merged); the earlier one keeps the shared text, so every character is drawn exactly once.

#include "app/models/note_span.h"

#include <QList>
#include <QString>

namespace ostrel {

// Sorted, non-overlapping, non-empty spans; text between them is drawn in the base style.
// Empty for empty text or no spans.
QList<NoteSpan> drawnSpans(const QString &text, const QList<NoteSpan> &spans);

} // namespace ostrel
