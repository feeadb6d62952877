#pragma once

// A note's text as a plain-text QTextDocument holds it. The document keeps one position per
// UTF-16 unit of the note's text, reading back every line break as "\n", so span offsets and
// document positions are the same numbers.

#include "app/models/note_span.h"

#include <QList>
#include <QString>

class QTextDocument;

namespace ostrel {

// The document's text with paragraph and line separators as "\n"; no-break spaces stay.
QString noteTextOf(const QTextDocument &document);

struct NoteTextWithSpans {
    QString text;
    QList<NoteSpan> spans;
};

// The text as a document reads it back after it was put in as plain text: "\r\n" becomes
// one "\n", and "\r", U+2028, U+2029 and Qt's frame markers become "\n". Spans move with the
// characters, so a stored note with such breaks keeps its styles in place.
NoteTextWithSpans canonicalNoteText(const QString &text, const QList<NoteSpan> &spans);

} // namespace ostrel
