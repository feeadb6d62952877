#include "app/models/bible_index.h"
#include "app/core/json.h"

#include "app/core/build_settings.h"
#include "app/models/book_codes.h"
#include "app/models/bible_text_display.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;

namespace {

// A complete index whose names carry tildes and guillemets so the cleanup can be seen; only the
// first book has an introduction, and the order values count from 1.
PlainJson validIndex()
{
    return PlainJson::parse(R"({
      "version": "HLV~2015", "name": "Full name", "nameLocal": "Local", "copyright": "(c)~Someone",
      "license": {"type": "CC", "note": "n", "validFrom": "2015", "validTo": "2030",
                  "url": "https://l.example/", "publisherUrl": "https://p.example/"},
      "books": [
        {"code": "GEN", "id": "gen", "order": 1, "shortName": "«Эхлэл»", "longName": "Book~of «Genesis»",
         "chapterCount": 50, "introduction": "never~shown"},
        {"code": "1SA", "id": "1sa", "order": 9, "shortName": "1~Sam", "longName": "First Samuel",
         "chapterCount": 31}
      ],
      "stats": {"bookCount": 66, "chapterCount": 1189, "verseCount": 31102, "footnoteCount": 10,
                "crossRefCount": 5, "verseMarkerCount": 31102}
    })");
}

} // namespace

TEST(BibleIndex, ParsesAValidIndexAndCleansOnlyBookNames)
{
    const BibleIndex index = BibleIndex::fromJson(validIndex());
    EXPECT_EQ(index.version, "HLV~2015"); // the index's own texts are kept as stored
    EXPECT_EQ(index.name, "Full name");
    EXPECT_EQ(index.copyright, "(c)~Someone");
    EXPECT_EQ(index.license.type, "CC");
    EXPECT_EQ(index.license.validTo, "2030");
    EXPECT_EQ(index.license.url, "https://l.example/");
    EXPECT_EQ(index.license.publisherUrl, "https://p.example/");
    ASSERT_EQ(index.books.size(), 2);
    EXPECT_EQ(index.books[0].code, "GEN");
    EXPECT_EQ(index.books[0].id, "gen");
    EXPECT_EQ(index.books[0].order, 1);
    // "«Эхлэл»" loses its guillemets, and "Book~of «Genesis»" becomes "Book of Genesis": each
    // tilde turns into a space and the guillemets are dropped.
    EXPECT_EQ(index.books[0].shortName, "Эхлэл");
    EXPECT_EQ(index.books[0].longName, "Book of Genesis");
    EXPECT_EQ(index.books[0].chapterCount, 50);
    EXPECT_EQ(index.books[1].shortName, "1 Sam");
    EXPECT_EQ(index.stats.bookCount, 66);
    EXPECT_EQ(index.stats.chapterCount, 1189);
    EXPECT_EQ(index.stats.verseCount, 31102);
    EXPECT_EQ(index.stats.footnoteCount, 10);
}

TEST(BibleIndex, AcceptsOptionalKeysAbsentOrNull)
{
    // verseMarkerCount and a book's introduction may be absent or null, and an empty books array
    // still parses.
    const std::vector<std::pair<const char *, std::function<void(PlainJson &)>>> cases{
        {"no verseMarkerCount", [](PlainJson &j) { j["stats"].erase("verseMarkerCount"); }},
        {"null verseMarkerCount", [](PlainJson &j) { j["stats"]["verseMarkerCount"] = nullptr; }},
        {"no introduction", [](PlainJson &j) { j["books"][0].erase("introduction"); }},
        {"null introduction", [](PlainJson &j) { j["books"][0]["introduction"] = nullptr; }},
        {"no books", [](PlainJson &j) { j["books"] = PlainJson::array(); }},
    };
    for (const auto &[name, mutate] : cases) {
        SCOPED_TRACE(name);
        PlainJson doc = validIndex();
        mutate(doc);
        EXPECT_NO_THROW(BibleIndex::fromJson(doc));
    }
}

TEST(BibleIndex, RejectsMissingOrMistypedKeys)
{
    // Required keys must be present with the right type; null counts as missing for a required
    // text, and integer fields reject 1.0 and 1e3 even though both are whole.
    const std::vector<std::pair<const char *, std::function<void(PlainJson &)>>> cases{
        {"no nameLocal", [](PlainJson &j) { j.erase("nameLocal"); }},
        {"nameLocal a number", [](PlainJson &j) { j["nameLocal"] = 1; }},
        {"null version", [](PlainJson &j) { j["version"] = nullptr; }},
        {"no copyright", [](PlainJson &j) { j.erase("copyright"); }},
        {"license a text", [](PlainJson &j) { j["license"] = "CC"; }},
        {"license without validTo", [](PlainJson &j) { j["license"].erase("validTo"); }},
        {"license url a number", [](PlainJson &j) { j["license"]["url"] = 3; }},
        {"books an object", [](PlainJson &j) { j["books"] = PlainJson::object(); }},
        {"book item a text", [](PlainJson &j) { j["books"].push_back("GEN"); }},
        {"book order 1.0", [](PlainJson &j) { j["books"][0]["order"] = 1.0; }},
        {"book chapterCount a text", [](PlainJson &j) { j["books"][0]["chapterCount"] = "50"; }},
        {"book without longName", [](PlainJson &j) { j["books"][1].erase("longName"); }},
        {"book introduction a number", [](PlainJson &j) { j["books"][0]["introduction"] = 2; }},
        {"stats without crossRefCount", [](PlainJson &j) { j["stats"].erase("crossRefCount"); }},
        {"verseMarkerCount a text", [](PlainJson &j) { j["stats"]["verseMarkerCount"] = "1"; }},
        {"stats verseCount 1e3", [](PlainJson &j) { j["stats"]["verseCount"] = 1e3; }},
        {"no stats", [](PlainJson &j) { j.erase("stats"); }},
    };
    for (const auto &[name, mutate] : cases) {
        SCOPED_TRACE(name);
        PlainJson doc = validIndex();
        mutate(doc);
        EXPECT_THROW(BibleIndex::fromJson(doc), JsonTypeError);
    }
}

// For url and publisherUrl, an absent or null value falls back to the build defaults, but an empty
// string is kept as given.
TEST(LicenseInfo, AbsentOrNullAddressesFallBackButEmptyTextIsKept)
{
    const QString defaultLicense = QString::fromUtf8(build::defaultLicenseUrl);
    const QString defaultPublisher = QString::fromUtf8(build::defaultPublisherUrl);
    const PlainJson base = PlainJson::parse(R"({"type":"t","note":"n","validFrom":"a","validTo":"b"})");

    EXPECT_EQ(LicenseInfo::fromJson(base).url, defaultLicense);
    EXPECT_EQ(LicenseInfo::fromJson(base).publisherUrl, defaultPublisher);

    PlainJson nulls = base;
    nulls["url"] = nullptr;
    nulls["publisherUrl"] = nullptr;
    EXPECT_EQ(LicenseInfo::fromJson(nulls).url, defaultLicense);
    EXPECT_EQ(LicenseInfo::fromJson(nulls).publisherUrl, defaultPublisher);

    PlainJson empty = base;
    empty["url"] = "";
    empty["publisherUrl"] = "";
    EXPECT_EQ(LicenseInfo::fromJson(empty).url, "");
    EXPECT_EQ(LicenseInfo::fromJson(empty).publisherUrl, "");
}

TEST(BibleTextDisplay, CleansNoBreakMarksAndGuillemets)
{
    // Each tilde becomes one space, so "~~" gives two spaces; guillemets stay, since only
    // displayBookTitle removes them.
    EXPECT_EQ(usfmDisplayText("a~b~~c"), "a b  c");
    EXPECT_EQ(usfmDisplayText("plain «text»"), "plain «text»");
    // optionalDisplay passes nullopt through and cleans a present text.
    EXPECT_EQ(optionalDisplay(std::nullopt), std::nullopt);
    EXPECT_EQ(optionalDisplay(QString("x~y")), std::optional<QString>("x y"));
    EXPECT_EQ(displayBookTitle("«Дууны~дуун»"), "Дууны дуун");
    // Guillemets are removed wherever they stand, not only as a matching pair around the title.
    EXPECT_EQ(displayBookTitle("»a«"), "a");
}

TEST(BookCodes, SixtySixCodesInCanonicalOrderWithLowerCaseIds)
{
    const QStringList &codes = canonicalBookCodes();
    const QStringList &ids = canonicalBookIds();
    ASSERT_EQ(codes.size(), 66);
    ASSERT_EQ(ids.size(), 66);
    EXPECT_EQ(codes.first(), "GEN");
    // Position 8 is 1SA, which fits the order 9 given to it in validIndex, since order counts from
    // 1.
    EXPECT_EQ(codes[8], "1SA");
    EXPECT_EQ(codes[38], "MAL"); // last of the Old Testament
    EXPECT_EQ(codes[39], "MAT");
    EXPECT_EQ(codes.last(), "REV");
    // removeDuplicates on a copy returns how many it removed, so 0 means all 66 codes are
    // distinct.
    EXPECT_EQ(QStringList(codes).removeDuplicates(), 0);
    // Each id is its code lowercased at the same position, e.g. "1SA" gives "1sa".
    for (qsizetype i = 0; i < codes.size(); ++i)
        EXPECT_EQ(ids[i], codes[i].toLower());
}
