/*
 * Turns text between a note's stored form and the form a plain-text QTextDocument reads back,
 * moving span offsets along with any units that are dropped.
 */
#include "app/models/note_text_document.h"

#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace ostrel {

namespace {

bool isBreak(QChar c)
{
    // U+FDD0 and U+FDD1 are what QTextDocument uses to open and close frames.
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator ||
           c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

} // namespace

QString noteTextOf(const QTextDocument &document)
{
    // Each separator becomes a single "\n", so the length and every position stay as the document
    // counts them.
    QString text = document.toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

NoteTextWithSpans canonicalNoteText(const QString &text, const QList<NoteSpan> &spans)
{
    // Text whose only breaks are "\n" is already in that form, so it comes back unchanged, spans
    // included.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c != u'\n' && isBreak(c); }))
        return {text, spans};

    // removedBefore[i]: how many units before offset i the canonical text dropped.
    std::vector<int> removedBefore(size_t(text.size()) + 1, 0);
    QString out;
    out.reserve(text.size());
    int removed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        removedBefore[size_t(i)] = removed;
        const QChar c = text.at(i);
        // With "a\r\nb" the \r is dropped, so removedBefore is 0 up to offset 1 and 1 from offset
        // 2; a span over "b", [3, 4), moves to [2, 3).
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            ++removed; // the "\n" that follows stands for both
            continue;
        }
        out.append(isBreak(c) ? QChar(u'\n') : c);
    }
    removedBefore[size_t(text.size())] = removed;

    const auto map = [&](int offset) {
        // Clamping only picks the table entry: an offset past the end keeps its excess and is
        // shifted by the total removed.
        const int clamped = std::clamp(offset, 0, int(text.size()));
        return offset - removedBefore[size_t(clamped)];
    };
    QList<NoteSpan> moved;
    moved.reserve(spans.size());
    for (NoteSpan s : spans) {
        s.start = map(s.start);
        s.end = map(s.end);
        moved.push_back(s);
    }
    return {out, moved};
}

} // namespace ostrel
