/*
 * Turns OSIS XML into a BibleText, one file per read call. Some state lasts for one file (current
 * book, open divs, pending titles), and some spans files (book names, splits done). read mends
 * unbalanced verse tags, then walks the document: book divisions open and close books through
 * beginBook and endBook, milestones record names, and readVerse reads each verse whole, using
 * walkElement to route its text, notes, titles and speaker labels into a VerseBuilder. Titles
 * between verses wait in m_pending for the next verse. After all files, requireSplitsMade and
 * resolveNames finish the work.
 */
#include "tools/osis2assets/osis_reader.h"

#include "tools/osis2assets/osis_books.h"
#include "tools/osis2assets/tool_error.h"
#include "tools/osis2assets/verse_split.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace ostrel::osis {
namespace {

// The default end handler, for walks that need no end-tag callback.
struct IgnoreEnd {
    void operator()(QStringView) const {}
};

// Reads to the end of the current element. Its text goes to onText; each element inside goes
// to onElement, which either reads that element whole and answers true, or answers false to
// have the walk go on into it; the end of each element walked into goes to onEnd, by name.
// Text inside a divine name comes in capitals, up to a stray USFM marker that ends the name
// early (the KJV's "<divineName>LORD\+nd* my banner" holds a name and a note's words).
template <class OnText, class OnElement, class OnEnd = IgnoreEnd>
void walkElement(QXmlStreamReader &xml, TextMends *mends, OnText onText, OnElement onElement, OnEnd onEnd = {})
{
    // Matches the USFM end-of-divine-name marker, with or without the plus, inside a run of text.
    static const QRegularExpression nameEnd(QStringLiteral(R"(\\\+?nd\*)"));
    // depth counts the elements walked into below the starting one. Their end tags bring it back
    // down, and an end tag met at depth 0 belongs to the starting element and ends the walk.
    int depth = 0;
    int nameDepth = -1;     // depth inside the open divine name, -1 outside one
    bool nameEnded = false; // a marker inside it ended the name
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            if (nameDepth < 0 || nameEnded) {
                onText(xml.text());
                continue;
            }
            // Inside an unended divine name, only the part before a marker goes through
            // divineNameCapitals. The marker and what follows pass through unchanged and end the
            // name for the rest of its text: with "LORD\+nd* my banner", "LORD" is capitalised and
            // "\+nd* my banner" is passed as it is.
            const QStringView text = xml.text();
            const auto marker = nameEnd.match(text);
            const qsizetype end = marker.hasMatch() ? marker.capturedStart() : text.size();
            const QString name = divineNameCapitals(text.first(end));
            if (mends && name != text.first(end))
                ++mends->divineNamesCapitalised;
            onText(name);
            onText(text.sliced(end));
            nameEnded = marker.hasMatch();
        } else if (xml.isStartElement()) {
            // An element that onElement reads whole leaves the reader at its end tag, so it never
            // adds to depth and its end reaches no callback.
            if (onElement())
                continue;
            // Only the outermost divine name is tracked; a divine name nested inside one changes
            // nothing.
            if (nameDepth < 0 && xml.name() == u"divineName") {
                nameDepth = depth;
                nameEnded = false;
            }
            ++depth;
        } else if (xml.isEndElement()) {
            if (depth == 0)
                return;
            // Leaving the element at nameDepth closes the divine name, so text after it is no
            // longer capitalised.
            if (--depth == nameDepth)
                nameDepth = -1;
            onEnd(xml.name());
        }
    }
}

} // namespace

// If the job lists the same verse id twice, only the last split for it is kept.
OsisReader::OsisReader(BibleText &text, ReadReport &report, const QList<VerseSplit> &splits)
    : m_text(text), m_report(report)
{
    for (const VerseSplit &split : splits)
        m_splits.insert(split.verse, split);
}

void OsisReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError(path, 0, QStringLiteral("cannot read the file: %1").arg(file.errorString()));
    read(file.readAll(), path);
}

// Resets the per-file state, so a book, div or pending title never carries from one file into the
// next. m_names, m_splitsMade and the books already in m_text do carry over.
void OsisReader::read(const QByteArray &bytes, const QString &fileName)
{
    m_file = fileName;
    m_book = 0;
    m_skipping = false;
    m_divs.clear();
    m_pending.clear();

    TagRepairReport repairs;
    // Unbalanced tags inside verses are mended before parsing. The notice names at most eight
    // mended lines and adds ", ..." when there are more, so ten mended lines show the first eight
    // and the dots. The counts add up over all files.
    const QByteArray repaired = repairVerseTags(bytes, &repairs);
    if (!repairs.lines.isEmpty()) {
        QStringList lines;
        for (qsizetype i = 0; i < repairs.lines.size() && i < 8; ++i)
            lines << QString::number(repairs.lines[i]);
        m_report.notices << QStringLiteral("%1: mended %2 unbalanced tags inside verses (lines %3%4)")
                                .arg(QFileInfo(fileName).fileName())
                                .arg(repairs.lines.size())
                                .arg(lines.join(u", "), repairs.lines.size() > 8 ? QStringLiteral(", ...") : QString());
    }
    m_report.repairs.closed += repairs.closed;
    m_report.repairs.dropped += repairs.dropped;
    m_report.repairs.lines += repairs.lines;

    QXmlStreamReader xml(repaired);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == u"div")
                startDiv(xml);
            else if (name == u"milestone")
                readMilestone(xml);
            else if (name == u"verse")
                readVerse(xml);
            else if (name == u"title") {
                // A title outside any kept book is skipped; a title inside a book but between
                // verses waits in m_pending for the next verse.
                if (m_book == 0)
                    xml.skipCurrentElement();
                else if (auto heading = readTitle(xml))
                    m_pending.append(*heading);
            } else if (name == u"note" || name == u"header")
                xml.skipCurrentElement(); // introductions and the work's header are not verse text
        } else if (xml.isEndElement() && xml.name() == u"div") {
            // Only a div pushed as a book container closes the book at its end tag; the
            // empty-stack check keeps a stray end tag from popping nothing.
            if (!m_divs.isEmpty() && m_divs.pop())
                endBook();
        }
    }
    // A parse error makes atEnd true, which stops the loop; the error is then reported here with
    // its line and column.
    if (xml.hasError())
        throw ToolError(fileName, xml.lineNumber(),
                        QStringLiteral("column %1: the XML does not parse: %2")
                            .arg(xml.columnNumber())
                            .arg(xml.errorString()));
    // Closes the last book, which a milestone-style book leaves open at the end of the file, and
    // reports any titles still waiting.
    endBook();
}

void OsisReader::startDiv(QXmlStreamReader &xml)
{
    const auto attributes = xml.attributes();
    // There are three cases. A book end milestone (eID) closes the current book, a book start
    // opens one, and every div start, book or not, pushes an entry that its end tag pops.
    const bool book = attributes.value(QLatin1String("type")) == u"book";
    if (book && attributes.hasAttribute(QLatin1String("eID"))) {
        endBook();
        m_divs.push(false);
        return;
    }
    if (book)
        beginBook(attributes.value(QLatin1String("osisID")).toString(), xml.lineNumber());
    // A book container ends with its end tag; a book milestone (sID) with the next book.
    m_divs.push(book && !attributes.hasAttribute(QLatin1String("sID")));
}

// Any open book is closed first. A canonical id records the book's identity under its order and
// makes it current. A deuterocanonical id leaves m_book at 0 and skips verses until endBook. Any
// other id stops the run.
void OsisReader::beginBook(const QString &osisId, qint64 line)
{
    endBook();
    if (const auto canonical = canonicalBook(osisId)) {
        Book &book = m_text.books[canonical->order];
        book.order = canonical->order;
        book.osisId = canonical->osisId;
        book.code = canonical->code;
        m_book = canonical->order;
    } else if (isDeuterocanonical(osisId)) {
        m_skipping = true;
    } else {
        throw ToolError(m_file, line,
                        QStringLiteral("cannot map the book \"%1\": expected the OSIS id of one of the 66 "
                                       "books (Gen, Exod, ..., 1Sam, ..., Rev) or of a deuterocanonical book")
                            .arg(osisId));
    }
}

// Titles still pending when a kept book closes came after its last verse, so they are dropped with
// a notice. Once m_book and m_skipping are reset, a verse that comes before the next book start
// throws in readVerse.
void OsisReader::endBook()
{
    if (!m_pending.isEmpty() && m_book != 0)
        m_report.notices << QStringLiteral("%1: left out %2 titles after the last verse of %3")
                                .arg(QFileInfo(m_file).fileName())
                                .arg(m_pending.size())
                                .arg(m_text.books[m_book].osisId);
    m_pending.clear();
    m_book = 0;
    m_skipping = false;
}

// Names are taken only inside a kept book and are keyed by its order. An empty n is ignored, and a
// later milestone of the same type replaces an earlier one. Mends made while cleaning names are
// not counted.
void OsisReader::readMilestone(QXmlStreamReader &xml)
{
    if (m_book == 0)
        return;
    const auto attributes = xml.attributes();
    const QStringView type = attributes.value(QLatin1String("type"));
    const QString name = cleanText(attributes.value(QLatin1String("n")).toString(), nullptr);
    if (name.isEmpty())
        return;
    Names &names = m_names[m_book];
    if (type == u"x-usfm-toc1")
        names.toc1 = name;
    else if (type == u"x-usfm-toc2")
        names.toc2 = name;
    else if (type == u"x-usfm-h")
        names.header = name;
}

void OsisReader::readVerse(QXmlStreamReader &xml)
{
    const qint64 line = xml.lineNumber();
    const auto attributes = xml.attributes();
    const QString osisId = attributes.value(QLatin1String("osisID")).toString();
    // Milestone verses are rejected even inside a passed-over book, because this check comes
    // before the skip.
    if (attributes.hasAttribute(QLatin1String("sID")) || attributes.hasAttribute(QLatin1String("eID")))
        throw ToolError(m_file, line,
                        QStringLiteral("verse milestones are not read: expected <verse osisID=\"...\"> "
                                       "holding the verse's text"));
    if (m_skipping) {
        xml.skipCurrentElement();
        return;
    }
    if (m_book == 0)
        throw ToolError(m_file, line,
                        QStringLiteral("verse \"%1\" stands outside a book: expected it inside "
                                       "<div type=\"book\">")
                            .arg(osisId));
    // The book part has no dots or spaces, and chapter and verse run from 1 to 999 with no leading
    // zero. "Gen.1.1" matches; "Gen.01.1", "Gen.1.0" and a range such as "Gen.1.1-Gen.1.2" do not.
    static const QRegularExpression idPattern(QStringLiteral(R"(^([^.\s]+)\.([1-9][0-9]{0,2})\.([1-9][0-9]{0,2})$)"));
    const auto match = idPattern.match(osisId);
    Book &book = m_text.books[m_book];
    if (!match.hasMatch())
        throw ToolError(m_file, line,
                        QStringLiteral("cannot read the verse id \"%1\": expected Book.Chapter.Verse, "
                                       "such as Gen.1.1")
                            .arg(osisId));
    if (match.captured(1) != book.osisId)
        throw ToolError(m_file, line,
                        QStringLiteral("verse \"%1\" stands in the book %2: expected a verse of %2")
                            .arg(osisId, book.osisId));
    const int chapterNumber = match.captured(2).toInt();
    const int verseNumber = match.captured(3).toInt();

    VerseBuilder builder;
    // Titles that waited before this verse become its headings; emptying m_pending makes sure they
    // are used once.
    QList<Heading> headings = std::exchange(m_pending, {});
    QList<Heading> later; // titles after the verse's text precede the next verse
    bool chapterEnded = false;
    bool bookEnded = false;
    QString leftOut;
    // Inside the verse, text goes to the builder and notes become footnotes or cross references.
    // Titles become headings of this verse if no text has come yet, and of the next verse
    // otherwise. Speaker labels are added as well. Once a chapter or book end milestone is met,
    // all later text and elements go to leftOut instead.
    walkElement(
        xml, &m_report.mends,
        [&](QStringView text) {
            if (chapterEnded)
                leftOut += text;
            else
                builder.addText(text);
        },
        [&] {
            const QStringView name = xml.name();
            if (chapterEnded) {
                leftOut += collectText(xml);
            } else if (name == u"note") {
                bool crossReference = false;
                QString anchor;
                const QString text = readNote(xml, &crossReference, &anchor);
                // A note with no text left after cleaning is dropped whole, whether footnote or
                // cross reference.
                if (text.isEmpty())
                    return true;
                if (crossReference)
                    builder.addCrossRef(text);
                else
                    builder.addFootnote(text, anchor);
            } else if (name == u"title") {
                if (auto heading = readTitle(xml))
                    (builder.hasText() ? later : headings).append(*heading);
            } else if (name == u"speaker") {
                const QString label = cleanText(collectText(xml), &m_report.mends);
                if (!label.isEmpty())
                    builder.addSpeaker(label);
            } else if (name == u"verse") {
                throw ToolError(m_file, xml.lineNumber(),
                                QStringLiteral("a verse inside verse \"%1\": expected </verse> first").arg(osisId));
            } else {
                // Unlisted elements are walked into. A chapter end or book-div end milestone marks
                // everything after it in the verse as outside the chapter, and a book end also
                // closes the book once the verse is done.
                const auto inner = xml.attributes();
                const bool ends = inner.hasAttribute(QLatin1String("eID"));
                const bool bookEnd = name == u"div" && inner.value(QLatin1String("type")) == u"book";
                if (ends && (name == u"chapter" || bookEnd)) {
                    chapterEnded = true;
                    bookEnded = bookEnded || bookEnd;
                }
                return false; // any other element only wraps text
            }
            return true;
        },
        [&](QStringView name) {
            // The end of a quotation lets the builder restore a space the source lost after a
            // closing quote.
            if (name == u"q" && !chapterEnded)
                builder.closeQuotation();
        });
    // On a parse error nothing is stored; read() sees the error after its loop and throws.
    if (xml.hasError())
        return; // reported by read()

    Chapter &chapter = book.chapters[chapterNumber];
    chapter.number = chapterNumber;
    // Verse numbers must rise within a chapter. With verses 1 to 5 stored, verse 5 or verse 3
    // throws, while verse 7 is stored and the gap is left as it is.
    if (!chapter.verses.isEmpty() && chapter.verses.last().number >= verseNumber)
        throw ToolError(m_file, line,
                        QStringLiteral("verse \"%1\" comes after verse %2 of its chapter: expected each "
                                       "verse once, in order")
                            .arg(osisId)
                            .arg(chapter.verses.last().number));
    QList<Verse> verses{builder.finish(verseNumber, std::move(headings), &m_report.mends)};
    // A verse the job splits is replaced by the parts splitVerse returns, and its id is recorded
    // for requireSplitsMade; a failed split stops the run with splitVerse's reason.
    if (const auto split = m_splits.find(osisId); split != m_splits.end()) {
        QString error;
        const auto parts = splitVerse(verses.first(), split->starts, &error);
        if (!parts)
            throw ToolError(m_file, line, QStringLiteral("cannot split verse \"%1\": %2").arg(osisId, error));
        verses = *parts;
        m_splitsMade.insert(osisId);
    }
    for (const Verse &verse : verses) {
        noteMisplacedFootnotes(verse, book.osisId, chapterNumber);
        chapter.verses.append(verse);
    }
    // Titles that came after this verse's text now wait for the next verse.
    m_pending = std::move(later);

    // Text after the chapter's end is never stored. It is reported by its length and its first 40
    // characters, with whitespace collapsed.
    const QString dropped = leftOut.simplified();
    if (!dropped.isEmpty())
        m_report.notices << QStringLiteral("%1: %2: left out %3 characters after the end of the chapter (\"%4...\")")
                                .arg(QFileInfo(m_file).fileName(), osisId)
                                .arg(dropped.size())
                                .arg(dropped.left(40));
    if (bookEnded)
        endBook();
}

// Anchors are read as a chapter, then ':' or '.', then a verse, and only anchors naming this
// chapter are checked. In Rom 14:23, the anchor "14:26" gives a notice, but "14:23", "15:1" and a
// verse part of 0 do not.
void OsisReader::noteMisplacedFootnotes(const Verse &verse, const QString &bookId, int chapterNumber)
{
    // A note that hangs on another verse of this chapter: the source may hold several verses
    // under this one's number (a verse split in the job divides them).
    static const QRegularExpression anchorPattern(QStringLiteral(R"(^([0-9]+)[:.]([0-9]+)\b)"));
    for (const Segment &segment : verse.segments) {
        const auto match = anchorPattern.match(segment.anchor);
        if (!match.hasMatch() || match.captured(1).toInt() != chapterNumber)
            continue;
        const int anchorVerse = match.captured(2).toInt();
        if (anchorVerse != 0 && anchorVerse != verse.number)
            m_report.notices << QStringLiteral("%1: %2.%3.%4: a note hangs on %5, not on this verse")
                                    .arg(QFileInfo(m_file).fileName(), bookId)
                                    .arg(chapterNumber)
                                    .arg(verse.number)
                                    .arg(segment.anchor);
    }
}

void OsisReader::requireSplitsMade() const
{
    for (auto it = m_splits.begin(); it != m_splits.end(); ++it)
        if (!m_splitsMade.contains(it.key()))
            throw ToolError(m_file, 0,
                            QStringLiteral("cannot split verse \"%1\": the verse is not in the source").arg(it.key()));
}

// The whole title is consumed before its type is judged, so the reader stands past it whatever is
// returned. Footnotes inside the title are kept with the heading, joined by spaces; cross
// references there are dropped.
std::optional<Heading> OsisReader::readTitle(QXmlStreamReader &xml)
{
    const QString type = xml.attributes().value(QLatin1String("type")).toString();
    QString text;
    QStringList notes;
    walkElement(
        xml, &m_report.mends, [&](QStringView part) { text += part; },
        [&] {
            if (xml.name() != u"note")
                return false;
            bool crossReference = false;
            const QString note = readNote(xml, &crossReference, nullptr);
            if (!note.isEmpty() && !crossReference)
                notes << note;
            return true;
        });
    QString headingType;
    // Psalm titles give "d"; untyped, section, x-section and acrostic titles give "s"; every other
    // type gives no heading.
    if (type == u"psalm")
        headingType = QStringLiteral("d");
    else if (type.isEmpty() || type == u"section" || type == u"x-section" || type == u"acrostic")
        headingType = QStringLiteral("s");
    else
        return std::nullopt; // book, chapter and introduction titles are not verse headings
    text = cleanText(text, &m_report.mends);
    if (text.isEmpty())
        return std::nullopt;
    return Heading{headingType, text, notes.join(u' ')};
}

// References typed annotateRef are read whole and kept out of the note's text. The first one fills
// anchor when the caller asks for it and it is still empty. Other inner elements are walked into,
// so their text joins the note.
QString OsisReader::readNote(QXmlStreamReader &xml, bool *crossReference, QString *anchor)
{
    *crossReference = xml.attributes().value(QLatin1String("type")) == u"crossReference";
    QString text;
    walkElement(
        xml, &m_report.mends, [&](QStringView part) { text += part; },
        [&] {
            // "1:1 " at the start of a note repeats the verse it hangs on.
            if (xml.name() != u"reference" || xml.attributes().value(QLatin1String("type")) != u"annotateRef")
                return false;
            const QString reference = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            if (anchor && anchor->isEmpty())
                *anchor = reference;
            return true;
        });
    return cleanText(text, &m_report.mends);
}

// Returns all text below the current element as it stands, without cleanText; only divine-name
// capitals are applied on the way.
QString OsisReader::collectText(QXmlStreamReader &xml)
{
    QString text;
    walkElement(xml, &m_report.mends, [&](QStringView part) { text += part; }, [] { return false; });
    return text;
}

// For each book, the short name comes from toc2, else from the h milestone, else from the English
// name, with a notice. The long name comes from toc1, else from the short name. Each slip is then
// replaced in both names and every change is logged: "The Second Book of Mosis" becomes "The
// Second Book of Moses".
void OsisReader::resolveNames()
{
    // Spelling slips in the sources' book titles ("The Second Book of Mosis").
    static const QList<std::pair<QRegularExpression, QString>> slips{
        {QRegularExpression(QStringLiteral(R"(\bMosis\b)")), QStringLiteral("Moses")},
        {QRegularExpression(QStringLiteral(R"(\bEcclesiates\b)")), QStringLiteral("Ecclesiastes")},
    };
    for (Book &book : m_text.books) {
        // A book with no name milestones has no entry in m_names; value() then gives empty names,
        // so the English name is used.
        const Names names = m_names.value(book.order);
        const auto canonical = canonicalBook(book.osisId);
        book.shortName = !names.toc2.isEmpty() ? names.toc2 : names.header;
        if (book.shortName.isEmpty()) {
            book.shortName = canonical->englishName;
            m_report.notices << QStringLiteral("%1: the sources give no name for this book; using \"%2\"")
                                    .arg(book.osisId, book.shortName);
        }
        book.longName = names.toc1.isEmpty() ? book.shortName : names.toc1;
        for (const auto &[pattern, fix] : slips) {
            for (QString *name : {&book.shortName, &book.longName}) {
                const QString before = *name;
                name->replace(pattern, fix);
                if (*name != before)
                    m_report.notices << QStringLiteral("%1: book name \"%2\" mended to \"%3\"")
                                            .arg(book.osisId, before, *name);
            }
        }
    }
}

} // namespace ostrel::osis
