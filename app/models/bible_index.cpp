/*
 * Parses a translation's index JSON. The top-level index requires its license and stats objects
 * and a books array, and hands each to its own parser. Book names are turned into title display
 * form, and licence links fall back to the build's defaults. Several fields are read only so the
 * parse checks them and are then dropped: the local name, introductions, and the cross-reference
 * and verse-marker counts.
 */
#include "app/models/bible_index.h"
#include "app/core/json.h"

#include "app/core/build_settings.h"
#include "app/models/bible_text_display.h"

namespace ostrel {

LicenseInfo LicenseInfo::fromJson(const PlainJson &json)
{
    json::requireObject(json, "license");
    LicenseInfo out;
    out.type = json::reqString(json, "type");
    out.note = json::reqString(json, "note");
    out.validFrom = json::reqString(json, "validFrom");
    out.validTo = json::reqString(json, "validTo");
    // The fallback comes from the build settings, read as UTF-8, whenever the licence gives no
    // url.
    out.url = json::optString(json, "url").value_or(QString::fromUtf8(build::defaultLicenseUrl));
    out.publisherUrl =
        json::optString(json, "publisherUrl").value_or(QString::fromUtf8(build::defaultPublisherUrl));
    return out;
}

BookMeta BookMeta::fromJson(const PlainJson &json)
{
    json::requireObject(json, "book");
    BookMeta out;
    out.code = json::reqString(json, "code");
    out.id = json::reqString(json, "id");
    out.order = json::reqInt(json, "order");
    // Titles lose "~" and guillemets, so "«Genesis»" is shown as "Genesis".
    out.shortName = displayBookTitle(json::reqString(json, "shortName"));
    out.longName = displayBookTitle(json::reqString(json, "longName"));
    out.chapterCount = json::reqInt(json, "chapterCount");
    // Introductions are checked but never shown.
    json::optString(json, "introduction");
    return out;
}

BibleStats BibleStats::fromJson(const PlainJson &json)
{
    json::requireObject(json, "stats");
    BibleStats out;
    out.bookCount = json::reqInt(json, "bookCount");
    out.chapterCount = json::reqInt(json, "chapterCount");
    out.verseCount = json::reqInt(json, "verseCount");
    out.footnoteCount = json::reqInt(json, "footnoteCount");
    // Checked so a malformed file fails here, but not shown anywhere.
    json::reqInt(json, "crossRefCount");
    // This count is optional and is read only for its check.
    json::optInt(json, "verseMarkerCount");
    return out;
}

BibleIndex BibleIndex::fromJson(const PlainJson &json)
{
    json::requireObject(json, "index");
    BibleIndex out;
    out.version = json::reqString(json, "version");
    out.name = json::reqString(json, "name");
    // The local name is required but not kept.
    json::reqString(json, "nameLocal");
    out.copyright = json::reqString(json, "copyright");
    // The nested object is checked again as an object by its own parser.
    out.license = LicenseInfo::fromJson(json::reqObject(json, "license"));
    out.books = json::parseList<BookMeta>(json::reqArray(json, "books"), "books", &BookMeta::fromJson);
    out.stats = BibleStats::fromJson(json::reqObject(json, "stats"));
    return out;
}

} // namespace ostrel
