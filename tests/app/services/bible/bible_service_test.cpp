/*
 * Tests how bundled Bible translations become indexes and chapters, how compressed JSON assets are
 * read, and how BibleService switches, caches and falls back between translations. BundleBuilder
 * and GzJsonAsset are exercised directly on parsed JSON or a MemoryAssetSource. The Service
 * fixture puts the primary text and a "web" bundle in memory for BibleService, and tests add or
 * break asset files, set read delays or count reads. Overlapping switches are started as tasks and
 * run in a chosen order, so the order in which they finish can be checked.
 */
#include "app/services/bible/bible_service.h"
#include "app/core/json.h"
#include "app/services/bible/bundle_builder.h"
#include "app/services/bible/gz_json_asset.h"
#include "app/services/bible/parallel_chapter_loader.h"
#include "app/models/verse_reference.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/run_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

// The chapter keys are out of order ("10", "2", "1" sort to 1, 2, 10). Verses 6 and 17 of GEN_2,
// and verse 1 of EXO_1, are empty. The headings list mixes a good entry, one tied to an empty
// verse, an empty array, a string and a number as text. This leaves six non-empty verses in three
// chapters.
const QByteArray kBundle = R"({
  "title": "Test Bible", "copyright": "None",
  "chapters": {
    "GEN_1": {"10": "ten", "2": "two", "1": "one"},
    "GEN_2": {"5": "five", "6": "", "16": "sixteen", "17": ""},
    "EXO_1": {"1": "", "2": "x"}
  },
  "headings": {"GEN_2": [[5, "Before five"], [6, "Lost with six"], [], "junk", [16, 42]]},
  "bridges": {"GEN_2": {"16": "16-17"}}
})";

// The verse labels in chapter order, bridged labels such as "16-17" included.
QStringList labels(const Chapter &chapter)
{
    QStringList out;
    for (const Verse &v : chapter.verses)
        out << v.number;
    return out;
}

struct Service : ::testing::Test {
    MemoryAssetSource assets;
    BibleService service{&assets};
    void SetUp() override
    {
        // Each test starts with the primary translation's files plus a "web" bundle built from
        // kBundle.
        test::putPrimary(assets);
        test::putBundle(assets, "web", kBundle);
    }
};

} // namespace

TEST(BundleBuilder, IndexFromBundleAndCatalog)
{
    const PlainJson bundle = PlainJson::parse(kBundle.toStdString());
    // A catalog entry holds three names: the first becomes shortName and the third longName.
    const PlainJson catalog = PlainJson::parse(R"({"books":{"GEN":["Genesis","Middle","The First Book"]}})");
    const BibleIndex index = buildBundleIndex("web", bundle, catalog);

    // The index always lists 66 books, including books absent from both the bundle and the
    // catalog.
    ASSERT_EQ(index.books.size(), 66);
    EXPECT_EQ(index.books[0].shortName, "Genesis");
    EXPECT_EQ(index.books[0].longName, "The First Book");
    // GEN has two chapters in kBundle, so its chapterCount is 2.
    EXPECT_EQ(index.books[0].chapterCount, 2);
    EXPECT_EQ(index.books[21].code, "SNG"); // a book the catalog lacks is named by its code
    EXPECT_EQ(index.books[21].shortName, "SNG");
    EXPECT_EQ(index.books[21].longName, "SNG");
    EXPECT_EQ(index.books[65].id, "rev");
    EXPECT_EQ(index.books[65].order, 66);
    EXPECT_EQ(index.version, "WEB"); // no shortTitle
    EXPECT_EQ(index.license.type, "Public Domain");
    EXPECT_EQ(index.license.note, kBundleLicenseNote);
    EXPECT_EQ(index.license.url, "");
    EXPECT_EQ(index.stats.chapterCount, 3);
    // 3 from GEN_1, 2 from GEN_2 (5 and 16) and 1 from EXO_1 (verse 2) make 6.
    EXPECT_EQ(index.stats.verseCount, 6); // empty texts do not count
    EXPECT_EQ(index.stats.bookCount, 66);

    const PlainJson kjvCatalog = PlainJson::parse(R"({"books":{},"shortTitle":"KJV"})");
    // The KJV note follows the catalog's shortTitle, not the id: "bsb" with shortTitle "KJV" gets
    // it.
    EXPECT_EQ(buildBundleIndex("bsb", bundle, kjvCatalog).license.note, kKjvLicenseNote);
    const PlainJson lower = PlainJson::parse(R"({"books":{},"shortTitle":"kjv"})");
    // The shortTitle match is case-sensitive, so "kjv" keeps the bundle note.
    EXPECT_EQ(buildBundleIndex("kjv", bundle, lower).license.note, kBundleLicenseNote);
}

TEST(BundleBuilder, RejectsMalformedBundles)
{
    const PlainJson catalog = PlainJson::parse(R"({"books":{}})");
    // In order: no chapters, a chapter key without an underscore, and no title.
    for (const char *text : {R"({"title":"t","copyright":"c"})", R"({"title":"t","copyright":"c","chapters":{"GEN1":{}}})",
                             R"({"copyright":"c","chapters":{}})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(buildBundleIndex("web", PlainJson::parse(text), catalog), JsonTypeError);
    }
    const PlainJson bundle = PlainJson::parse(kBundle.toStdString());
    // A catalog without books, or with a book whose name array is empty, is rejected too.
    EXPECT_THROW(buildBundleIndex("web", bundle, PlainJson::parse(R"({})")), JsonTypeError);
    EXPECT_THROW(buildBundleIndex("web", bundle, PlainJson::parse(R"({"books":{"GEN":[]}})")), JsonTypeError);
    // Verse keys must be numeric, so "1a" throws.
    EXPECT_THROW(buildBundleChapter(PlainJson::parse(R"({"chapters":{"GEN_1":{"1a":"x"}}})"), "GEN", 1,
                                    BundleChapterMode::Reader),
                 JsonTypeError);
    // A heading entry that holds only a verse number throws.
    EXPECT_THROW(buildBundleChapter(PlainJson::parse(R"({"chapters":{"GEN_1":{"1":"x"}},"headings":{"GEN_1":[[1]]}})"),
                                    "GEN", 1, BundleChapterMode::Reader),
                 JsonTypeError);
}

TEST(BundleBuilder, ChaptersSortBridgeAndHead)
{
    const PlainJson bundle = PlainJson::parse(kBundle.toStdString());
    EXPECT_EQ(labels(buildBundleChapter(bundle, "GEN", 1, BundleChapterMode::Reader)), (QStringList{"1", "2", "10"}));

    const Chapter reader = buildBundleChapter(bundle, "GEN", 2, BundleChapterMode::Reader);
    EXPECT_EQ(reader.number, 2);
    // Empty verses are dropped, and the bridge turns label 16 into "16-17"; the bridged verse
    // takes only verse 16's text.
    EXPECT_EQ(labels(reader), (QStringList{"5", "16-17"}));
    // The heading for verse 6 is lost along with its empty verse; the empty array and "junk"
    // entries add nothing.
    ASSERT_EQ(reader.verses[0].headings.size(), 1);
    EXPECT_EQ(reader.verses[0].headings[0].type, "s");
    EXPECT_EQ(reader.verses[0].headings[0].text, "Before five");
    ASSERT_EQ(reader.verses[1].headings.size(), 1);
    EXPECT_EQ(reader.verses[1].headings[0].text, "42"); // a non-text heading is turned into text
    EXPECT_EQ(reader.verses[1].plainText(), "sixteen");
    EXPECT_FALSE(reader.verses[1].segments[0].footnote.has_value());

    const Chapter parallel = buildBundleChapter(bundle, "GEN", 2, BundleChapterMode::Parallel);
    // Parallel mode keeps plain verse numbers and drops every heading.
    EXPECT_EQ(labels(parallel), (QStringList{"5", "16"}));
    EXPECT_TRUE(parallel.verses[0].headings.isEmpty());

    // A chapter missing from the bundle gives an empty chapter, not an error.
    EXPECT_TRUE(buildBundleChapter(bundle, "REV", 22, BundleChapterMode::Reader).verses.isEmpty());
}

TEST(GzJsonAsset, ReadsCompressedPlainAndFallbackNames)
{
    MemoryAssetSource assets;
    assets.put("assets/a.json.gz", test::gzip(R"({"a":1})"));
    assets.put("assets/b.json.gz", R"({"b":2})");    // plain under the .gz name
    assets.put("assets/c.json", R"({"c":3})");       // only without .gz
    assets.put("assets/d.json.gz", "\x1f\x8b");      // too short to be gzip: parsed as it is
    assets.put("assets/e.json", "[1]");

    // The gzip, plain and fallback-name cases each still parse to their object.
    EXPECT_EQ(runTask(loadGzJsonAsset("assets/a.json.gz", &assets))["a"], 1);
    EXPECT_EQ(runTask(loadGzJsonAsset("assets/b.json.gz", &assets))["b"], 2);
    EXPECT_EQ(runTask(loadGzJsonAsset("assets/c.json.gz", &assets))["c"], 3);
    EXPECT_THROW(runTask(loadGzJsonAsset("assets/d.json.gz", &assets)), JsonSyntaxError);
    try {
        runTask(loadGzJsonAsset("assets/e.json", &assets));
        ADD_FAILURE() << "a list passed as an object";
    } catch (const StoredDataError &e) {
        EXPECT_EQ(e.source(), "assets/e.json");
    }
    EXPECT_THROW(runTask(loadGzJsonAsset("assets/x.json.gz", &assets)), AssetError);
    // When both names are missing, the error comes only after the plain name was also read.
    EXPECT_EQ(assets.readCount("assets/x.json"), 1); // tried without .gz too
}

TEST_F(Service, SwitchesLoadsAndNotifiesOnce)
{
    QSignalSpy spy(&service, &BibleService::changed);
    // With no index loaded, the reference is formatted from its raw book id.
    EXPECT_EQ(service.formatReference(VerseReference{"gen", 1, "1"}), "gen 1:1"); // no index yet

    runTask(service.useTranslation("web"));
    EXPECT_EQ(service.translation(), "web");
    ASSERT_TRUE(service.index().has_value());
    // The version shown here comes from what test::putBundle stores for "web", not from the
    // version rule checked in BundleBuilder.
    EXPECT_EQ(service.index()->version, "T");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(service.formatReference(VerseReference{"gen", 1, "16-17"}), "Genesis 1:16-17");
    // 39 plus 27 accounts for all 66 books.
    EXPECT_EQ(service.oldTestamentBooks().size(), 39);
    EXPECT_EQ(service.newTestamentBooks().size(), 27);
    EXPECT_EQ(service.getBookById("1sa")->code, "1SA");
    EXPECT_FALSE(service.getBookById("GEN").has_value()); // ids are matched exactly

    const Chapter first = runTask(service.loadChapter("gen", 1));
    EXPECT_EQ(labels(first), (QStringList{"1", "2", "10"}));
    const int reads = assets.totalReads();
    runTask(service.useTranslation("web")); // same id, index loaded: nothing at all
    runTask(service.loadChapter("gen", 1)); // from the cache
    // Reselecting the loaded id and reloading a cached chapter read no asset and emit no signal.
    EXPECT_EQ(assets.totalReads(), reads);
    EXPECT_EQ(spy.count(), 1);

    runTask(service.useTranslation("WEB")); // not a known id: the primary translation
    // Ids are case-sensitive: "WEB" is unknown and switches to the primary translation, emitting a
    // second signal.
    EXPECT_EQ(service.translation(), "hlv");
    EXPECT_EQ(service.index()->name, "Primary");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(runTask(service.loadChapter("gen", 1)).verses[0].plainText(), "In the beginning");
}

TEST_F(Service, FailedSwitchNamesTheAssetAndRetries)
{
    QSignalSpy spy(&service, &BibleService::changed);
    try {
        runTask(service.useTranslation("kjv"));
        FAIL();
    } catch (const BibleLoadError &e) {
        // The load error names the missing bundle's path.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("assets/bible/kjv/kjv.json")) << e.what();
    }
    // The id is taken even though loading failed, while the index stays empty and no signal is
    // sent.
    EXPECT_EQ(service.translation(), "kjv");
    EXPECT_FALSE(service.index().has_value());
    EXPECT_EQ(spy.count(), 0);

    test::putBundle(assets, "kjv", kBundle, R"({"books":{},"shortTitle":"KJV"})");
    runTask(service.useTranslation("kjv")); // the same id loads again: no index is held
    EXPECT_EQ(service.index()->license.note, kKjvLicenseNote);
    EXPECT_EQ(spy.count(), 1);

    // A primary index without the expected contents fails, and the error names its file.
    assets.put("assets/bible/index.json", R"({"version": 1})");
    try {
        runTask(service.useTranslation("hlv"));
        FAIL();
    } catch (const BibleLoadError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("assets/bible/index.json")) << e.what();
    }
}

TEST_F(Service, AnOverlappedSwitchNeverStoresTheEarlierTranslation)
{
    test::putBundle(assets, "kjv", kBundle, R"({"books":{},"shortTitle":"KJV"})");
    // The 40 ms delay on the web bundle makes the first switch finish after the second.
    assets.setDelay("assets/bible/web/web.json.gz", 40); // the first switch is the slow one
    QSignalSpy spy(&service, &BibleService::changed);

    auto slow = service.useTranslation("web");
    auto quick = service.useTranslation("kjv");
    runTask(std::move(quick));
    runTask(std::move(slow));

    EXPECT_EQ(service.translation(), "kjv");
    EXPECT_EQ(service.index()->version, "KJV");
    // The slow switch ends last without replacing kjv, and the one signal comes from kjv.
    EXPECT_EQ(spy.count(), 1);

}

TEST_F(Service, AChapterLoadedAcrossASwitchComesFromItsOwnTranslation)
{
    QByteArray other = kBundle;
    // The kjv copy differs only in verse 1's text, so the two results can be told apart.
    other.replace("\"one\"", "\"ONE\"");
    test::putBundle(assets, "kjv", other);
    assets.setDelay("assets/bible/web/web.json.gz", 40);

    auto first = service.useTranslation("web");
    auto chapter = service.loadChapter("gen", 1); // waits for the web data
    auto second = service.useTranslation("kjv");
    runTask(std::move(second));
    runTask(std::move(first));
    // A chapter requested while the web switch was pending is served from web data, even though
    // kjv became current meanwhile.
    EXPECT_EQ(runTask(std::move(chapter)).verses[0].plainText(), "one"); // its caller gets the web text
    EXPECT_EQ(runTask(service.loadChapter("gen", 1)).verses[0].plainText(), "ONE");
    EXPECT_EQ(service.translation(), "kjv");
}

TEST_F(Service, AvailabilityFollowsTheShippedFiles)
{
    EXPECT_TRUE(service.isAvailable("hlv"));
    EXPECT_TRUE(service.isAvailable("web"));
    EXPECT_FALSE(service.isAvailable("bsb"));
    EXPECT_FALSE(service.isAvailable("krv"));
    // Availability depends on the catalog entry as well as the bundle: without the entry, "web" is
    // unavailable.
    assets.remove("assets/bible/web/catalog_entry.json");
    EXPECT_FALSE(service.isAvailable("web"));
}

TEST_F(Service, ParallelLoaderKeepsBundlesAndSkipsUnknownTranslations)
{
    // An unknown id such as "krv" yields no chapter instead of an error.
    EXPECT_FALSE(runTask(ParallelChapterLoader::load(std::nullopt, "gen", 1, "krv", &assets)).has_value());

    const auto gen2 = runTask(ParallelChapterLoader::load(QString("GEN"), "gen", 2, "web", &assets));
    ASSERT_TRUE(gen2.has_value());
    // The loader builds in Parallel mode, so the bridge and headings are dropped.
    EXPECT_EQ(labels(*gen2), (QStringList{"5", "16"}));
    EXPECT_TRUE(gen2->verses[0].headings.isEmpty());

    runTask(ParallelChapterLoader::load(std::nullopt, "gen", 1, "web", &assets));
    // The web bundle is read once across both loads, and the catalog entry is never read.
    EXPECT_EQ(assets.readCount("assets/bible/web/web.json.gz"), 1); // kept for the process
    EXPECT_EQ(assets.readCount("assets/bible/web/catalog_entry.json"), 0);

    const auto primary = runTask(ParallelChapterLoader::load(std::nullopt, "gen", 1, "hlv", &assets));
    EXPECT_EQ(primary->verses.size(), 2);
    // bsb has no shipped files, so loading it throws, unlike the unknown krv.
    EXPECT_THROW(runTask(ParallelChapterLoader::load(std::nullopt, "gen", 1, "bsb", &assets)), AssetError);
}

// A damaged bundle of the stored translation: the primary text shows instead, with the reason.
TEST_F(Service, ADamagedBundleFallsBackToThePrimaryText)
{
    QByteArray damaged = test::gzip(kBundle);
    // Cutting the gzip stream in half makes decompression fail.
    damaged.chop(damaged.size() / 2);
    assets.put("assets/bible/web/web.json.gz", damaged);
    QSignalSpy spy(&service, &BibleService::changed);
    const std::optional<QString> reason = runTask(service.useTranslationOrPrimary("web"));
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains("assets/bible/web/web.json")) << qPrintable(*reason);
    EXPECT_EQ(service.translation(), "hlv");
    ASSERT_TRUE(service.index().has_value());
    EXPECT_EQ(runTask(service.loadChapter("gen", 1)).verses[0].plainText(), "In the beginning");
    EXPECT_EQ(spy.count(), 1);

    test::putBundle(assets, "web", kBundle);
    // Once the bundle is whole again, the same call returns no reason and switches to web.
    EXPECT_EQ(runTask(service.useTranslationOrPrimary("web")), std::nullopt);
    EXPECT_EQ(service.translation(), "web");

    assets.put("assets/bible/index.json", "{");
    // Clears the cached asset texts, so the broken index is read afresh rather than served from
    // memory.
    assets.clearTextCache();
    EXPECT_THROW(runTask(service.useTranslationOrPrimary("hlv")), BibleLoadError); // nothing to fall back to
}

// A stream that would decompress past the cap is damaged, found out at the cap.
TEST(GzJsonAsset, AStreamBeyondTheCapIsDamaged)
{
    // 1 MiB of spaces plus "{}" decompresses to exactly (1 << 20) + 2 bytes.
    const QByteArray bomb = test::gzip(QByteArray(1 << 20, ' ') + "{}");
    // A cap equal to the decompressed size still passes.
    EXPECT_EQ(gunzipIfCompressed(bomb, (1 << 20) + 2).size(), (1 << 20) + 2);
    try {
        // A cap 2 bytes too small throws once output reaches the cap.
        gunzipIfCompressed(bomb, 1 << 20);
        ADD_FAILURE() << "decompressed past the cap";
    } catch (const StoredDataError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("MiB once decompressed")) << e.what();
    }
    EXPECT_GE(kMaxDecompressedAssetBytes, qsizetype(16) << 20); // room for the shipped bundles
    EXPECT_LE(kMaxDecompressedAssetBytes, qsizetype(256) << 20);
}

TEST_F(Service, AskingForTheLoadedIndexAgainKeepsIt)
{
    const BibleIndex first = test::runTask(service.loadIndex());
    // The primary index in the fixture holds two books.
    ASSERT_EQ(first.books.size(), 2);
    // Answered from the index in memory: the answer is a copy, the service keeps its own.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(test::runTask(service.loadIndex()).books.size(), 2);
    ASSERT_TRUE(service.index());
    EXPECT_EQ(service.index()->books.size(), 2);
    // The kept index still formats references with the book's name.
    EXPECT_EQ(service.formatReference({"gen", 1, "1"}), "Genesis 1:1");
}
