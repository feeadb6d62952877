#include "tools/osis2assets/verse_builder.h"

#include <QRegularExpression>

#include <utility>

namespace ostrel::osis {
namespace {

bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

QString removeUsfmMarkers(QString text, TextMends *mends)
{
    if (!text.contains(u'\\'))
        return text;
    // "\nd " opens a character style and "\+nd*" or "\nd*" closes one.
    static const QRegularExpression marker(QStringLiteral(R"(\\\+?[A-Za-z]+[0-9]*(\*| ?))"));
    qsizetype count = 0;
    for (auto it = marker.globalMatch(text); it.hasNext(); it.next())
        ++count;
    if (mends)
        mends->markersRemoved += int(count);
    return text.remove(marker);
}

// Runs of ASCII white space become one space; nothing is trimmed.
QString collapseSpaces(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool lastSpace = false;
    for (QChar c : text) {
        if (isAsciiSpace(c)) {
            if (!lastSpace)
                out += u' ';
            lastSpace = true;
        } else {
            out += c;
            lastSpace = false;
        }
    }
    return out;
}

void trimEnd(QString &text)
{
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
}

// A note between these two characters stood between two words, so a space was lost there.
bool lostSpace(QChar before, QChar after)
{
    static const QString closing = QStringLiteral(",;:.!?’”)]");
    static const QString opening = QStringLiteral("“‘([");
    return (before.isLetterOrNumber() || closing.contains(before))
        && (after.isLetterOrNumber() || opening.contains(after));
}

// Trims the white space at the end of the running text, back to the last speaker label.
void trimTail(QList<Segment> &segments)
{
    for (qsizetype i = segments.size() - 1; i >= 0; --i) {
        Segment &segment = segments[i];
        if (segment.kind == Segment::Kind::Speaker)
            return;
        if (segment.kind == Segment::Kind::Footnote)
            continue;
        trimEnd(segment.text);
        if (!segment.text.isEmpty())
            return;
        if (!segment.crossRef)
            segments.removeAt(i);
    }
}

// A speaker label stands on a line of its own, but the verse's plain text (what a copy or a
// bundle holds) runs on through it: the text before the label keeps the one space that
// parted the two sentences.
int keepSpacesAroundSpeakers(QList<Segment> &segments)
{
    int kept = 0;
    qsizetype lastText = -1;
    bool speakerSince = false;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        Segment &segment = segments[i];
        if (segment.kind == Segment::Kind::Speaker) {
            speakerSince = lastText >= 0;
        } else if (segment.kind == Segment::Kind::Text && !segment.text.isEmpty()) {
            if (speakerSince && !segments[lastText].text.endsWith(u' ') && !segment.text.startsWith(u' ')) {
                segments[lastText].text += u' ';
                ++kept;
            }
            speakerSince = false;
            lastText = i;
        }
    }
    return kept;
}

bool endsWithSpace(const QList<Segment> &segments)
{
    for (qsizetype i = segments.size() - 1; i >= 0; --i) {
        if (segments[i].kind == Segment::Kind::Speaker)
            return true;
        if (segments[i].kind == Segment::Kind::Text && !segments[i].text.isEmpty())
            return segments[i].text.back() == u' ';
    }
    return true; // nothing yet: the verse start takes no leading space
}

} // namespace

QString cleanText(const QString &raw, TextMends *mends)
{
    return collapseSpaces(removeUsfmMarkers(raw, mends)).trimmed();
}

QString divineNameCapitals(QStringView name)
{
    QString out;
    out.reserve(name.size());
    bool afterApostrophe = false;
    for (QChar c : name) {
        if (c == u'’' || c == u'\'')
            afterApostrophe = true;
        else if (!c.isLetter())
            afterApostrophe = false;
        out += afterApostrophe ? c : c.toUpper();
    }
    return out;
}

void VerseBuilder::addText(QStringView text)
{
    if (text.isEmpty())
        return;
    // The source drops the space between a closing quotation and the next word
    // ("righteousness.”</q>Then"); before punctuation or a space there is nothing to put back.
    const bool spaceLost = std::exchange(m_quoteClosed, false) && text.front().isLetterOrNumber();
    if (spaceLost)
        ++m_quoteSpaces;
    if (m_pieces.isEmpty() || m_pieces.last().kind != Piece::Kind::Text)
        m_pieces.append({Piece::Kind::Text, QString(), QString()});
    QString &piece = m_pieces.last().text;
    if (spaceLost)
        piece += u' ';
    piece += text;
}

void VerseBuilder::closeQuotation()
{
    m_quoteClosed = !m_pieces.isEmpty() && m_pieces.last().kind == Piece::Kind::Text
        && m_pieces.last().text.endsWith(u'”');
}

void VerseBuilder::addFootnote(const QString &text, const QString &anchor)
{
    m_quoteClosed = false;
    m_pieces.append({Piece::Kind::Footnote, text, anchor});
}

void VerseBuilder::addCrossRef(const QString &reference)
{
    m_quoteClosed = false;
    m_pieces.append({Piece::Kind::CrossRef, reference, QString()});
}

void VerseBuilder::addSpeaker(const QString &label)
{
    m_quoteClosed = false;
    m_pieces.append({Piece::Kind::Speaker, label, QString()});
}

bool VerseBuilder::hasText() const
{
    for (const Piece &piece : m_pieces)
        if (piece.kind == Piece::Kind::Text)
            for (QChar c : piece.text)
                if (!isAsciiSpace(c))
                    return true;
    return false;
}

Verse VerseBuilder::finish(int number, QList<Heading> headings, TextMends *mends)
{
    for (Piece &piece : m_pieces)
        if (piece.kind == Piece::Kind::Text)
            piece.text = removeUsfmMarkers(piece.text, mends);

    // Put back the space that a note between two words swallowed ("God<note/>created").
    auto isNote = [](const Piece &p) {
        return p.kind == Piece::Kind::Footnote || p.kind == Piece::Kind::CrossRef;
    };
    for (qsizetype i = 0; i + 1 < m_pieces.size(); ++i) {
        if (m_pieces[i].kind != Piece::Kind::Text || m_pieces[i].text.isEmpty() || !isNote(m_pieces[i + 1]))
            continue;
        qsizetype next = i + 1;
        while (next < m_pieces.size() && isNote(m_pieces[next]))
            ++next;
        if (next == m_pieces.size() || m_pieces[next].kind != Piece::Kind::Text || m_pieces[next].text.isEmpty())
            continue;
        if (lostSpace(m_pieces[i].text.back(), m_pieces[next].text.front())) {
            m_pieces[next].text.prepend(u' ');
            if (mends)
                ++mends->spacesAdded;
        }
    }

    Verse verse;
    verse.number = number;
    verse.headings = std::move(headings);
    QList<Segment> &segments = verse.segments;
    for (const Piece &piece : m_pieces) {
        switch (piece.kind) {
        case Piece::Kind::Text: {
            QString text = collapseSpaces(piece.text);
            if (text.startsWith(u' ') && endsWithSpace(segments))
                text.remove(0, 1);
            if (!text.isEmpty())
                segments.append({Segment::Kind::Text, text, std::nullopt, {}});
            break;
        }
        case Piece::Kind::Footnote:
            segments.append({Segment::Kind::Footnote, piece.text, std::nullopt, piece.anchor});
            break;
        case Piece::Kind::CrossRef:
            // Carried by the text or footnote it follows; an empty text of its own otherwise.
            if (!segments.isEmpty() && segments.last().kind != Segment::Kind::Speaker && !segments.last().crossRef)
                segments.last().crossRef = piece.text;
            else
                segments.append({Segment::Kind::Text, QString(), piece.text, {}});
            break;
        case Piece::Kind::Speaker:
            trimTail(segments);
            segments.append({Segment::Kind::Speaker, piece.text, std::nullopt, {}});
            break;
        }
    }
    trimTail(segments);
    const int speakerSpaces = keepSpacesAroundSpeakers(segments);
    if (mends) {
        mends->quoteSpacesAdded += m_quoteSpaces;
        mends->speakerSpacesKept += speakerSpaces;
    }
    m_pieces.clear();
    m_quoteClosed = false;
    m_quoteSpaces = 0;
    return verse;
}

} // namespace ostrel::osis
