#include "tools/osis2assets/verse_tag_repair.h"

#include <algorithm>
#include <cstring>

namespace ostrel::osis {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the markup construct at xml[pos] (a '<') ends, one past its last byte; -1 when the
// construct is not closed.
qsizetype findEnd(const QByteArray &xml, qsizetype pos, const char *terminator)
{
    const qsizetype at = xml.indexOf(terminator, pos);
    return at < 0 ? -1 : at + qsizetype(std::strlen(terminator));
}

// One past the '>' of a tag, skipping quoted attribute values; -1 when there is none.
qsizetype findTagEnd(const QByteArray &xml, qsizetype pos)
{
    char quote = 0;
    for (qsizetype i = pos; i < xml.size(); ++i) {
        const char c = xml[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        } else if (c == '<') {
            return -1;
        }
    }
    return -1;
}

QByteArray tagName(const QByteArray &xml, qsizetype from, qsizetype end)
{
    qsizetype i = from;
    while (i < end && !isSpace(xml[i]) && xml[i] != '>' && xml[i] != '/')
        ++i;
    return xml.mid(from, i - from);
}

} // namespace

QByteArray repairVerseTags(const QByteArray &xml, TagRepairReport *report)
{
    QByteArray out;
    out.reserve(xml.size() + 1024);
    QList<QByteArray> open;  // names of the open elements, outermost first
    qsizetype verseAt = -1;  // index in `open` of the open verse, -1 outside verses
    qint64 line = 1;
    qsizetype copied = 0;    // xml[copied..] is not yet in `out`

    auto note = [&](bool closed) {
        if (!report)
            return;
        (closed ? report->closed : report->dropped) += 1;
        report->lines.append(line);
    };

    qsizetype pos = 0;
    while (true) {
        const qsizetype lt = xml.indexOf('<', pos);
        if (lt < 0)
            break;
        line += std::count(xml.constData() + pos, xml.constData() + lt, '\n');
        qsizetype end = -1;
        if (xml.mid(lt, 4) == "<!--")
            end = findEnd(xml, lt, "-->");
        else if (xml.mid(lt, 9) == "<![CDATA[")
            end = findEnd(xml, lt, "]]>");
        else if (xml.mid(lt, 2) == "<?")
            end = findEnd(xml, lt, "?>");
        else
            end = findTagEnd(xml, lt + 1);
        if (end < 0)
            break; // not markup this pass understands: the XML reader reports it

        const bool isEnd = xml[lt + 1] == '/';
        const bool isOther = xml[lt + 1] == '!' || xml[lt + 1] == '?';
        const bool selfClosing = xml[end - 2] == '/';
        const qint64 tagLines = std::count(xml.constData() + lt, xml.constData() + end, '\n');

        if (!isOther && !isEnd && !selfClosing) {
            open.append(tagName(xml, lt + 1, end));
            if (verseAt < 0 && open.last() == "verse")
                verseAt = open.size() - 1;
        } else if (isEnd) {
            const QByteArray name = tagName(xml, lt + 2, end);
            if (!open.isEmpty() && open.last() == name) {
                open.removeLast();
                if (open.size() <= verseAt)
                    verseAt = -1;
            } else if (verseAt >= 0) {
                qsizetype match = -1;
                for (qsizetype i = open.size() - 1; i >= verseAt; --i)
                    if (open[i] == name) {
                        match = i;
                        break;
                    }
                if (match >= 0) {
                    // Close what the verse left open, then this end tag as written.
                    out.append(xml.constData() + copied, lt - copied);
                    while (open.size() - 1 > match) {
                        out.append("</" + open.takeLast() + ">");
                        note(true);
                    }
                    open.removeLast();
                    if (open.size() <= verseAt)
                        verseAt = -1;
                    copied = lt;
                } else if (!open.contains(name)) {
                    // Closes nothing that is open: drop it, keeping its line breaks.
                    out.append(xml.constData() + copied, lt - copied);
                    out.append(QByteArray(tagLines, '\n'));
                    copied = end;
                    note(false);
                } else {
                    break; // closes an element outside the verse: a real fault
                }
            } else {
                break; // mismatch outside verses: a real fault
            }
        }
        line += tagLines;
        pos = end;
    }
    out.append(xml.constData() + copied, xml.size() - copied);
    return out;
}

} // namespace ostrel::osis
