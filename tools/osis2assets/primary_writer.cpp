#include "tools/osis2assets/primary_writer.h"

#include "tools/osis2assets/output_folder.h"

#include <nlohmann/json.hpp>

namespace ostrel::osis {
namespace {

using Json = nlohmann::ordered_json;

std::string stdString(const QString &text) { return text.toStdString(); }

// Separate counters, so footnotes and cross references each start at "a" in a chapter.
struct Callers {
    int footnotes = 0;
    int crossRefs = 0;
};

Json segmentJson(const Segment &segment, Callers &callers, PrimaryStats &stats)
{
    Json out;
    switch (segment.kind) {
    case Segment::Kind::Text:
        out["type"] = "text";
        out["text"] = stdString(segment.text);
        break;
    case Segment::Kind::Speaker:
        out["type"] = "speaker";
        out["text"] = stdString(segment.text);
        break;
    case Segment::Kind::Footnote:
        out["type"] = "footnote";
        // A footnote segment has no running text of its own; its words go in the nested footnote
        // object.
        out["text"] = "";
        out["footnote"] = {{"caller", stdString(noteCaller(callers.footnotes++))}, {"text", stdString(segment.text)}};
        ++stats.footnoteCount;
        break;
    }
    // Any segment kind, a footnote included, can carry one cross reference, and it takes the next
    // cross-reference marker.
    if (segment.crossRef) {
        out["crossRef"] = {{"caller", stdString(noteCaller(callers.crossRefs++))}, {"reference", stdString(*segment.crossRef)}};
        ++stats.crossRefCount;
    }
    return out;
}

Json verseJson(const Verse &verse, Callers &callers, PrimaryStats &stats)
{
    Json out;
    // Verse numbers are written as JSON strings.
    out["number"] = std::to_string(verse.number);
    Json segments = Json::array();
    for (const Segment &segment : verse.segments)
        segments.push_back(segmentJson(segment, callers, stats));
    out["segments"] = std::move(segments);
    if (!verse.headings.isEmpty()) {
        Json headings = Json::array();
        for (const Heading &heading : verse.headings) {
            Json h{{"type", stdString(heading.type)}, {"text", stdString(heading.text)}};
            if (!heading.note.isEmpty())
                h["note"] = stdString(heading.note);
            headings.push_back(std::move(h));
        }
        out["headings"] = std::move(headings);
    }
    return out;
}

// One verse per line keeps the files small and their changes readable.
QByteArray chapterFile(const Chapter &chapter, PrimaryStats &stats)
{
    Callers callers; // restart every chapter
    std::string out = "{\"number\":" + std::to_string(chapter.number) + ",\"verses\":[\n";
    for (qsizetype i = 0; i < chapter.verses.size(); ++i) {
        out += verseJson(chapter.verses[i], callers, stats).dump(-1, ' ', false);
        // A comma follows every verse but the last, so the array stays valid JSON; an empty
        // chapter gives an empty array.
        out += i + 1 < chapter.verses.size() ? ",\n" : "\n";
        ++stats.verseCount;
    }
    out += "]}\n";
    return QByteArray::fromStdString(out);
}

} // namespace

// Letters in bijective base 26, so there is no zero digit. Index 0 gives n=1 and "a", and index 25
// gives n=26 and "z". Index 26 gives n=27: first (26)%26=0 yields "a", then n=(26)/26=1 prepends
// another "a", giving "aa". A negative index leaves n at or below 0 and returns an empty string.
QString noteCaller(int index)
{
    QString out;
    for (int n = index + 1; n > 0; n = (n - 1) / 26)
        out.prepend(QChar(u'a' + (n - 1) % 26));
    return out;
}

PrimaryStats writePrimary(const BibleText &text, const TranslationJob &translation, const QString &folder)
{
    PrimaryStats stats;
    Json books = Json::array();
    for (const Book &book : text.books) {
        // A book with no chapters gets no files and no index entry, and it is not counted.
        if (book.chapters.isEmpty())
            continue;
        const QString bookId = book.code.toLower();
        for (const Chapter &chapter : book.chapters)
            writeFile(QStringLiteral("%1/%2/%3.json").arg(folder, bookId).arg(chapter.number),
                      chapterFile(chapter, stats));
        ++stats.bookCount;
        stats.chapterCount += int(book.chapters.size());
        books.push_back({{"code", stdString(book.code)},
                         {"id", stdString(bookId)},
                         {"order", book.order},
                         {"shortName", stdString(book.shortName)},
                         {"longName", stdString(book.longName)},
                         {"chapterCount", book.chapters.size()}});
    }

    const LicenseText &l = translation.license;
    Json license{{"type", stdString(l.type)}, {"note", stdString(l.note)}, {"validFrom", stdString(l.validFrom)}, {"validTo", stdString(l.validTo)}};
    // Optional links are left out of the JSON when absent, not written as null.
    if (l.url)
        license["url"] = stdString(*l.url);
    if (l.publisherUrl)
        license["publisherUrl"] = stdString(*l.publisherUrl);

    Json index;
    index["version"] = stdString(translation.shortTitle);
    index["name"] = stdString(translation.name);
    index["nameLocal"] = stdString(translation.nameLocal);
    index["copyright"] = stdString(translation.copyright);
    index["license"] = std::move(license);
    index["books"] = std::move(books);
    // This runs only after every chapter file has been written, so the counts are final.
    index["stats"] = {{"bookCount", stats.bookCount},
                      {"chapterCount", stats.chapterCount},
                      {"verseCount", stats.verseCount},
                      {"footnoteCount", stats.footnoteCount},
                      {"crossRefCount", stats.crossRefCount}};
    writeFile(folder + QStringLiteral("/index.json"), QByteArray::fromStdString(index.dump(2, ' ', false) + "\n"));
    return stats;
}

} // namespace ostrel::osis
