#pragma once

#include "app/models/note_span.h"

#include <QList>
#include <QString>

namespace ostrel {

// Trimming here is QString::trimmed(): it removes Unicode white space, U+00A0 included.

// The first non-blank line, trimmed and cut to 80 UTF-16 units (79 when the cut would split
// a surrogate pair); "Note" when every line is blank.
QString firstLineTitle(const QString &text);

// The whole sheet of a note: the trimmed title on its own first line before the content,
// unless the title is empty or the content's first line already is the title.
QString sheetBody(const QString &title, const QString &content);

struct NoteSheet {
    QString text;
    QList<NoteSpan> spans;

    bool operator==(const NoteSheet &) const = default;
};

// A stored note as one sheet: when a title line is put in front, every span moves right by
// the added length. Spans are not clamped here; normalizeSpans does that where they are used.
NoteSheet openNoteSheet(const QString &content, const QList<NoteSpan> &spans, const QString &title);

} // namespace ostrel
