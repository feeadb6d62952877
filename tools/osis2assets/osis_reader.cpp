#include "tools/osis2assets/osis_reader.h"

#include "tools/osis2assets/osis_books.h"
#include "tools/osis2assets/tool_error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace ostrel::osis {
namespace {

// Reads to the end of the current element. Its text goes to onText; each element inside goes
// to onElement, which either reads that element whole and answers true, or answers false to
// have the walk go on into it.
template <class OnText, class OnElement>
void walkElement(QXmlStreamReader &xml, OnText onText, OnElement onElement)
{
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            onText(xml.text());
        } else if (xml.isStartElement()) {
            if (!onElement())
                ++depth;
        } else if (xml.isEndElement()) {
            if (depth == 0)
                return;
            --depth;
        }
    }
}

} // namespace

OsisReader::OsisReader(BibleText &text, ReadReport &report) : m_text(text), m_report(report) {}

void OsisReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ToolError(path, 0, QStringLiteral("cannot read the file: %1").arg(file.errorString()));
    read(file.readAll(), path);
}

void OsisReader::read(const QByteArray &bytes, const QString &fileName)
{
    m_file = fileName;
    m_book = 0;
    m_skipping = false;
    m_divs.clear();
    m_pending.clear();

    TagRepairReport repairs;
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
                if (m_book == 0)
                    xml.skipCurrentElement();
                else if (auto heading = readTitle(xml))
                    m_pending.append(*heading);
            } else if (name == u"note" || name == u"header")
                xml.skipCurrentElement(); // introductions and the work's header are not verse text
        } else if (xml.isEndElement() && xml.name() == u"div") {
            if (!m_divs.isEmpty() && m_divs.pop())
                endBook();
        }
    }
    if (xml.hasError())
        throw ToolError(fileName, xml.lineNumber(),
                        QStringLiteral("column %1: the XML does not parse: %2")
                            .arg(xml.columnNumber())
                            .arg(xml.errorString()));
    endBook();
}

void OsisReader::startDiv(QXmlStreamReader &xml)
{
    const auto attributes = xml.attributes();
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
    QList<Heading> headings = std::exchange(m_pending, {});
    QList<Heading> later; // titles after the verse's text precede the next verse
    bool chapterEnded = false;
    bool bookEnded = false;
    QString leftOut;
    walkElement(
        xml,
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
                const QString text = readNote(xml, &crossReference);
                if (text.isEmpty())
                    return true;
                if (crossReference)
                    builder.addCrossRef(text);
                else
                    builder.addFootnote(text);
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
        });
    if (xml.hasError())
        return; // reported by read()

    Chapter &chapter = book.chapters[chapterNumber];
    chapter.number = chapterNumber;
    if (!chapter.verses.isEmpty() && chapter.verses.last().number >= verseNumber)
        throw ToolError(m_file, line,
                        QStringLiteral("verse \"%1\" comes after verse %2 of its chapter: expected each "
                                       "verse once, in order")
                            .arg(osisId)
                            .arg(chapter.verses.last().number));
    chapter.verses.append(builder.finish(verseNumber, std::move(headings), &m_report.mends));
    m_pending = std::move(later);

    const QString dropped = leftOut.simplified();
    if (!dropped.isEmpty())
        m_report.notices << QStringLiteral("%1: %2: left out %3 characters after the end of the chapter (\"%4...\")")
                                .arg(QFileInfo(m_file).fileName(), osisId)
                                .arg(dropped.size())
                                .arg(dropped.left(40));
    if (bookEnded)
        endBook();
}

std::optional<Heading> OsisReader::readTitle(QXmlStreamReader &xml)
{
    const QString type = xml.attributes().value(QLatin1String("type")).toString();
    QString text;
    QStringList notes;
    walkElement(
        xml, [&](QStringView part) { text += part; },
        [&] {
            if (xml.name() != u"note")
                return false;
            bool crossReference = false;
            const QString note = readNote(xml, &crossReference);
            if (!note.isEmpty() && !crossReference)
                notes << note;
            return true;
        });
    QString headingType;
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

QString OsisReader::readNote(QXmlStreamReader &xml, bool *crossReference)
{
    *crossReference = xml.attributes().value(QLatin1String("type")) == u"crossReference";
    QString text;
    walkElement(
        xml, [&](QStringView part) { text += part; },
        [&] {
            // "1:1 " at the start of a note repeats the verse it hangs on.
            if (xml.name() != u"reference" || xml.attributes().value(QLatin1String("type")) != u"annotateRef")
                return false;
            xml.skipCurrentElement();
            return true;
        });
    return cleanText(text, &m_report.mends);
}

QString OsisReader::collectText(QXmlStreamReader &xml)
{
    QString text;
    walkElement(xml, [&](QStringView part) { text += part; }, [] { return false; });
    return text;
}

void OsisReader::resolveNames()
{
    // Spelling slips in the sources' book titles ("The Second Book of Mosis").
    static const QList<std::pair<QRegularExpression, QString>> slips{
        {QRegularExpression(QStringLiteral(R"(\bMosis\b)")), QStringLiteral("Moses")},
        {QRegularExpression(QStringLiteral(R"(\bEcclesiates\b)")), QStringLiteral("Ecclesiastes")},
    };
    for (Book &book : m_text.books) {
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
