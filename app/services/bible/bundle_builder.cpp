/*
 * Turns a decoded bundle and its catalog into the app's index and chapter models. The bundle keeps
 * verse texts in "chapters" under keys of the form CODE_chapter, with optional "headings" and
 * "bridges" tables under the same keys. buildBundleIndex counts chapters and non-empty verses and
 * names the canonical books from the catalog. buildBundleChapter orders one chapter's verses by
 * number and, in Reader mode, adds bridge labels and headings. Malformed entries throw
 * JsonTypeError naming the JSON path.
 */
#include "app/services/bible/bundle_builder.h"
#include "app/core/json.h"

#include "app/models/book_codes.h"

#include <QHash>

#include <algorithm>

namespace ostrel {

const QString kKjvLicenseNote = QStringLiteral(
    "In the United Kingdom the text of the King James Version is under Crown copyright, "
    "protected by royal letters patent.");
const QString kBundleLicenseNote =
    QStringLiteral("Public domain. The text is stored as published and is not edited.");

namespace {

// A verse key must be a decimal integer: the verses are ordered by it.
qint64 verseKeyValue(const std::string &key)
{
    // Nine digits at most keeps the value far inside qint64, so stoll cannot overflow. An empty,
    // signed or non-digit key such as "1a" is refused.
    if (key.empty() || key.size() > 9 || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw JsonTypeError("chapters." + key, "a decimal verse number");
    // Leading zeros are allowed: "07" gives 7.
    return std::stoll(key);
}

QString jsonText(const PlainJson &value)
{
    // A string is used as it is; any other value is shown as its JSON text, so a number 5 becomes
    // "5".
    if (value.is_string())
        return qs(value.get_ref<const std::string &>());
    return qs(value.dump());
}

const PlainJson *entryFor(const PlainJson &bundle, const char *group, const std::string &key)
{
    // A null from optObject, a missing key and a null entry all give nullptr.
    const PlainJson *table = json::optObject(bundle, group);
    if (!table)
        return nullptr;
    auto it = table->find(key);
    if (it == table->end() || it->is_null())
        return nullptr;
    return &*it;
}

} // namespace

BibleIndex buildBundleIndex(const QString &translationId, const PlainJson &bundle, const PlainJson &catalog)
{
    const PlainJson &names = json::reqObject(catalog, "books");
    const PlainJson &chapters = json::reqObject(bundle, "chapters");

    QHash<QString, qint64> chaptersPerCode;
    qint64 verseTotal = 0;
    for (auto it = chapters.begin(); it != chapters.end(); ++it) {
        const std::string &key = it.key();
        // The code is everything before the last underscore, so "GEN_12" counts one chapter for
        // GEN. The chapter part is not checked here.
        const auto underscore = key.rfind('_');
        if (underscore == std::string::npos)
            throw JsonTypeError("chapters." + key, "a key of the form CODE_chapter");
        chaptersPerCode[qs(key.substr(0, underscore))] += 1;
        if (!it->is_object())
            throw JsonTypeError("chapters." + key, "an object");
        for (const auto &text : *it) {
            if (!text.is_string())
                throw JsonTypeError("chapters." + key, "an object of verse texts");
            // Empty texts are not counted, matching buildBundleChapter, which skips them.
            if (!text.get_ref<const std::string &>().empty())
                ++verseTotal;
        }
    }

    BibleIndex index;
    const QStringList &codes = canonicalBookCodes();
    // Every canonical code gets a book, with chapterCount 0 when the bundle has no chapters of it.
    // Bundle codes outside the canonical list get no book.
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString &code = codes[i];
        BookMeta book;
        book.code = code;
        book.id = code.toLower();
        // Order is 1-based: the first canonical code has order 1.
        book.order = i + 1;
        // The code serves as both names when the catalog names none.
        book.shortName = code;
        book.longName = code;
        auto entry = names.find(code.toStdString());
        if (entry != names.end() && !entry->is_null()) {
            if (!entry->is_array() || entry->empty())
                throw JsonTypeError("books." + code.toStdString(), "a non-empty list of names");
            for (const auto &name : *entry) {
                if (!name.is_string())
                    throw JsonTypeError("books." + code.toStdString(), "a list of texts");
            }
            // With ["Gen", "Genesis"] the short name is "Gen" and the long name "Genesis". A
            // single name serves for both, and middle names are ignored.
            book.shortName = qs(entry->front().get_ref<const std::string &>());
            book.longName = qs(entry->back().get_ref<const std::string &>());
        }
        book.chapterCount = chaptersPerCode.value(code, 0);
        index.books.append(book);
    }

    // Without a shortTitle, the id in capitals is used: "web" gives "WEB".
    index.version = json::optString(catalog, "shortTitle").value_or(translationId.toUpper());
    index.name = json::reqString(bundle, "title");
    index.copyright = json::reqString(bundle, "copyright");
    index.license.type = json::optString(bundle, "license").value_or(QStringLiteral("Public Domain"));
    // The note is chosen by the version text, so a catalog shortTitle of "KJV" decides it whatever
    // the id.
    index.license.note = index.version == QStringLiteral("KJV") ? kKjvLicenseNote : kBundleLicenseNote;
    index.license.url = json::optString(bundle, "licenseUrl").value_or(QString());
    index.license.publisherUrl = json::optString(bundle, "website").value_or(QString());
    // bookCount is the constant 66, not counted from the books list. chapterCount counts every
    // chapter key, including codes outside the canonical list.
    index.stats.bookCount = 66;
    index.stats.chapterCount = qint64(chapters.size());
    index.stats.verseCount = verseTotal;
    index.stats.footnoteCount = 0;
    return index;
}

Chapter buildBundleChapter(const PlainJson &bundle, const QString &bookCode, qint64 chapterNumber, BundleChapterMode mode)
{
    const std::string key = bookCode.toStdString() + "_" + std::to_string(chapterNumber);
    Chapter chapter;
    chapter.number = chapterNumber;

    // Called for its check only. A bundle without "chapters" fails, while a chapter missing from
    // it gives a chapter with no verses.
    json::reqObject(bundle, "chapters");
    const PlainJson *verses = entryFor(bundle, "chapters", key);
    if (!verses)
        return chapter;
    if (!verses->is_object())
        throw JsonTypeError("chapters." + key, "an object");

    const bool reader = mode == BundleChapterMode::Reader;
    // Parallel mode neither reads nor checks headings and bridges.
    const PlainJson *headings = reader ? entryFor(bundle, "headings", key) : nullptr;
    if (headings && !headings->is_array())
        throw JsonTypeError("headings." + key, "an array");
    const PlainJson *bridges = reader ? entryFor(bundle, "bridges", key) : nullptr;
    if (bridges && !bridges->is_object())
        throw JsonTypeError("bridges." + key, "an object");

    struct Item {
        qint64 number;
        const std::string *key;
        const PlainJson *text;
    };
    std::vector<Item> items;
    items.reserve(verses->size());
    for (auto it = verses->begin(); it != verses->end(); ++it)
        items.push_back({verseKeyValue(it.key()), &it.key(), &it.value()});
    // The object's key order need not be numeric ("10" sorts before "2" as text), so items are
    // sorted by value. stable_sort keeps the object's order for equal values such as "7" and "07".
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.number < b.number; });

    for (const Item &item : items) {
        if (!item.text->is_string())
            throw JsonTypeError("chapters." + key + "." + *item.key, "a text");
        const std::string &text = item.text->get_ref<const std::string &>();
        // An empty verse is dropped with its headings and bridge label.
        if (text.empty())
            continue;

        Verse verse;
        verse.number = qs(*item.key);
        if (bridges) {
            // Bridges are looked up by the raw key. A label replaces only the shown number; the
            // order still comes from the numeric key.
            auto label = bridges->find(*item.key);
            if (label != bridges->end() && !label->is_null()) {
                if (!label->is_string())
                    throw JsonTypeError("bridges." + key + "." + *item.key, "a text");
                verse.number = qs(label->get_ref<const std::string &>());
            }
        }
        VerseSegment segment;
        segment.type = QStringLiteral("text");
        segment.text = qs(text);
        verse.segments.append(segment);

        if (headings) {
            // Each verse scans every heading entry. An entry is [verse number, text], matched by
            // numeric value, so 3 and 3.0 both hit verse 3. Entries that are not non-empty arrays
            // are skipped, and several matches are added in table order.
            for (const auto &entry : *headings) {
                if (!entry.is_array() || entry.empty())
                    continue;
                const PlainJson &first = entry.front();
                if (!first.is_number() || first.get<double>() != double(item.number))
                    continue;
                // A one-element entry throws only when its number matches a verse.
                if (entry.size() < 2)
                    throw JsonTypeError("headings." + key, "a verse number and a heading text");
                VerseHeading heading;
                heading.type = QStringLiteral("s");
                heading.text = jsonText(entry[1]);
                verse.headings.append(heading);
            }
        }
        chapter.verses.append(verse);
    }
    return chapter;
}

} // namespace ostrel
