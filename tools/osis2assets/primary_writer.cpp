#include "tools/osis2assets/primary_writer.h"

#include "tools/osis2assets/output_folder.h"

#include <nlohmann/json.hpp>

namespace ostrel::osis {
namespace {

using Json = nlohmann::ordered_json;

std::string str(const QString &text) { return text.toStdString(); }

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
        out["text"] = str(segment.text);
        break;
    case Segment::Kind::Speaker:
        out["type"] = "speaker";
        out["text"] = str(segment.text);
        break;
    case Segment::Kind::Footnote:
        out["type"] = "footnote";
        out["text"] = "";
        out["footnote"] = {{"caller", str(noteCaller(callers.footnotes++))}, {"text", str(segment.text)}};
        ++stats.footnoteCount;
        break;
    }
    if (segment.crossRef) {
        out["crossRef"] = {{"caller", str(noteCaller(callers.crossRefs++))}, {"reference", str(*segment.crossRef)}};
        ++stats.crossRefCount;
    }
    return out;
}

Json verseJson(const Verse &verse, Callers &callers, PrimaryStats &stats)
{
    Json out;
    out["number"] = std::to_string(verse.number);
    Json segments = Json::array();
    for (const Segment &segment : verse.segments)
        segments.push_back(segmentJson(segment, callers, stats));
    out["segments"] = std::move(segments);
    if (!verse.headings.isEmpty()) {
        Json headings = Json::array();
        for (const Heading &heading : verse.headings) {
            Json h{{"type", str(heading.type)}, {"text", str(heading.text)}};
            if (!heading.note.isEmpty())
                h["note"] = str(heading.note);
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
        out += i + 1 < chapter.verses.size() ? ",\n" : "\n";
        ++stats.verseCount;
    }
    out += "]}\n";
    return QByteArray::fromStdString(out);
}

} // namespace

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
        if (book.chapters.isEmpty())
            continue;
        const QString bookId = book.code.toLower();
        for (const Chapter &chapter : book.chapters)
            writeFile(QStringLiteral("%1/%2/%3.json").arg(folder, bookId).arg(chapter.number),
                      chapterFile(chapter, stats));
        ++stats.bookCount;
        stats.chapterCount += int(book.chapters.size());
        books.push_back({{"code", str(book.code)},
                         {"id", str(bookId)},
                         {"order", book.order},
                         {"shortName", str(book.shortName)},
                         {"longName", str(book.longName)},
                         {"chapterCount", book.chapters.size()}});
    }

    const LicenseText &l = translation.license;
    Json license{{"type", str(l.type)}, {"note", str(l.note)}, {"validFrom", str(l.validFrom)}, {"validTo", str(l.validTo)}};
    if (l.url)
        license["url"] = str(*l.url);
    if (l.publisherUrl)
        license["publisherUrl"] = str(*l.publisherUrl);

    Json index;
    index["version"] = str(translation.shortTitle);
    index["name"] = str(translation.name);
    index["nameLocal"] = str(translation.nameLocal);
    index["copyright"] = str(translation.copyright);
    index["license"] = std::move(license);
    index["books"] = std::move(books);
    index["stats"] = {{"bookCount", stats.bookCount},
                      {"chapterCount", stats.chapterCount},
                      {"verseCount", stats.verseCount},
                      {"footnoteCount", stats.footnoteCount},
                      {"crossRefCount", stats.crossRefCount}};
    writeFile(folder + QStringLiteral("/index.json"), QByteArray::fromStdString(index.dump(2, ' ', false) + "\n"));
    return stats;
}

} // namespace ostrel::osis
