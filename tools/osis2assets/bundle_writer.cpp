/*
 * Turns a parsed translation into two files in one folder: a gzip of compact JSON holding the
 * title, licence fields, every chapter's verses and section titles, and an indented catalog entry
 * mapping book codes to their short and long names. Books are taken in the order of the books map,
 * and ordered_json keeps insertion order in the output, so chapter keys follow canonical book
 * order. The returned counts describe what was written.
 */
#include "tools/osis2assets/bundle_writer.h"

#include "tools/osis2assets/gzip.h"
#include "tools/osis2assets/output_folder.h"

#include <nlohmann/json.hpp>

namespace ostrel::osis {
namespace {

using Json = nlohmann::ordered_json;

std::string str(const QString &text) { return text.toStdString(); }

} // namespace

BundleStats writeBundle(const BibleText &text, const TranslationJob &translation, const QString &folder)
{
    BundleStats stats;
    Json chapters = Json::object();
    Json headings = Json::object();
    Json names = Json::object();
    for (const Book &book : text.books) {
        if (book.chapters.isEmpty())
            continue;
        names[str(book.code)] = {str(book.shortName), str(book.longName)};
        for (const Chapter &chapter : book.chapters) {
            // Chapter keys join book code and number, so code "ROM" with chapter 3 gives "ROM_3",
            // and the same key names that chapter's entry in the headings object.
            const std::string key = str(book.code) + "_" + std::to_string(chapter.number);
            Json verses = Json::object();
            Json chapterHeadings = Json::array();
            for (const Verse &verse : chapter.verses) {
                // An empty text stands for a verse this source does not have.
                const QString plain = verse.plainText();
                verses[std::to_string(verse.number)] = str(plain);
                stats.verseCount += plain.isEmpty() ? 0 : 1;
                for (const Heading &heading : verse.headings)
                    chapterHeadings.push_back({verse.number, str(heading.text)});
            }
            chapters[key] = std::move(verses);
            if (!chapterHeadings.empty()) {
                stats.headingCount += int(chapterHeadings.size());
                headings[key] = std::move(chapterHeadings);
            }
            // Counted even when every verse in the chapter is empty.
            ++stats.chapterCount;
        }
    }

    Json bundle;
    bundle["title"] = str(translation.name);
    bundle["copyright"] = str(translation.copyright);
    bundle["license"] = str(translation.license.type);
    if (translation.license.url)
        bundle["licenseUrl"] = str(*translation.license.url);
    if (translation.license.publisherUrl)
        bundle["website"] = str(*translation.license.publisherUrl);
    bundle["chapters"] = std::move(chapters);
    if (!headings.empty())
        bundle["headings"] = std::move(headings);
    const QByteArray compressed = gzipDeterministic(QByteArray::fromStdString(bundle.dump(-1, ' ', false)));
    stats.compressedSize = compressed.size();
    // DataJob::load only accepts ids of lower-case letters and digits, so the id forms a plain
    // file name here.
    writeFile(QStringLiteral("%1/%2.json.gz").arg(folder, translation.id), compressed);

    Json catalog;
    catalog["books"] = std::move(names);
    catalog["shortTitle"] = str(translation.shortTitle);
    writeFile(folder + QStringLiteral("/catalog_entry.json"), QByteArray::fromStdString(catalog.dump(2, ' ', false) + "\n"));
    return stats;
}

} // namespace ostrel::osis
