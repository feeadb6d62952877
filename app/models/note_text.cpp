/*
 * Derives a note's title from its text and joins a stored title and content into one sheet, moving
 * the spans right by whatever the title line added.
 */
#include "app/models/note_text.h"

namespace ostrel {

namespace {
constexpr qsizetype maxTitleLength = 80;
}

QString firstLineTitle(const QString &text)
{
    for (QStringView line : QStringView(text).split(u'\n')) {
        QStringView title = line.trimmed();
        if (title.isEmpty())
            continue;
        if (title.size() > maxTitleLength) {
            qsizetype cut = maxTitleLength;
            // Never leave half a surrogate pair at the end.
            if (title.at(cut - 1).isHighSurrogate())
                --cut;
            title = title.first(cut);
        }
        return title.toString();
    }
    return QStringLiteral("Note");
}

QString sheetBody(const QString &title, const QString &content)
{
    const QString t = title.trimmed();
    if (t.isEmpty())
        return content;
    const qsizetype lineEnd = content.indexOf(u'\n');
    const QStringView firstLine = lineEnd < 0 ? QStringView(content) : QStringView(content).first(lineEnd);
    // Compared trimmed, so content "  Shopping\nmilk" under title "Shopping" gets no second title
    // line.
    if (firstLine.trimmed() == t)
        return content;
    // Blank content yields only the title, with no trailing newline.
    if (content.trimmed().isEmpty())
        return t;
    return t + u'\n' + content;
}

NoteSheet openNoteSheet(const QString &content, const QList<NoteSpan> &spans, const QString &title)
{
    const QString text = sheetBody(title, content);
    if (text.size() <= content.size())
        return {content, spans};
    // Title "Hi" before "text" gives "Hi\ntext", so each span moves right by 3.
    const int shift = int(text.size() - content.size());
    QList<NoteSpan> moved = spans;
    for (NoteSpan &s : moved) {
        s.start += shift;
        s.end += shift;
    }
    return {text, moved};
}

} // namespace ostrel
