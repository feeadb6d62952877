/*
 * Exercises the daily-verse feature against in-memory assets and scripted random draws. It covers
 * the weighted choice of an encouraging book and the picker, which reads either a primary
 * translation's per-chapter JSON or a bundled translation's single file. It also covers the
 * picker's retry limit and book-name fallbacks, the payload string of a chosen verse, and the bus
 * that holds a verse to open. The Picker fixture loads a primary index, two primary chapters and a
 * bundle with its catalog before each test. Every draw is scripted, so a test can predict the
 * book, chapter and verse and count how many draws a pick consumes.
 */
#include "tests/support/memory_asset_source.h"
#include "app/services/reminders/daily_verse.h"
#include "app/services/reminders/daily_verse_picker.h"
#include "app/services/reminders/encouraging_books.h"
#include "app/services/reminders/verse_open_bus.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/scripted_random.h"
#include "tests/support/run_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;
using ostrel::test::runTask;
using ostrel::test::ScriptedRandom;

namespace {

// Builds a primary chapter file whose "verses" list starts with a plain string, followed by one
// object per pair with a text segment and a footnote segment. This lets tests check that
// non-object entries are skipped and that footnotes stay out of the text. Labels and texts are
// pasted in unescaped, so they must hold no quotes or backslashes.
QByteArray chapterJson(int number, const QList<std::pair<QString, QString>> &verses)
{
    QByteArray out = "{\"number\": " + QByteArray::number(number) + ", \"verses\": [\"not a verse\"";
    for (const auto &[label, text] : verses) {
        out += ", {\"number\": \"" + label.toUtf8() + "\", \"segments\": [{\"type\": \"text\", \"text\": \"" +
               text.toUtf8() + "\"}, {\"type\": \"footnote\", \"text\": \"note\"}]}";
    }
    return out + "]}";
}

// The index mixes a bare number, a book whose tilde-joined shortName is expected back with spaces,
// and a book with no shortName, which is expected to show as its id "1th".
const QByteArray kIndex = R"({"books": [
  7,
  {"id": "psa", "shortName": "Psalms~of~Praise"},
  {"id": "1th"}
]})";

// Bundle chapters are keyed BOOK_chapter. PSA_1 is stored out of numeric order with an empty
// verse, PSA_2 has only empty verses, PSA_3 is not an object, and 1TH_5 ends with an empty verse,
// so extreme draws reveal which entries count as candidates.
const QByteArray kBundle = R"({"title": "T", "copyright": "c", "chapters": {
  "PSA_1": {"3": "Third", "1": "First", "2": ""},
  "PSA_2": {"1": "", "2": ""},
  "PSA_3": "not a chapter",
  "1TH_5": {"28": "Grace", "27": "Charge", "29": ""}
}})";

// PSA's first listed name is the one expected; 1TH has an empty list and is expected to show as
// "1TH".
const QByteArray kCatalog = R"({"books": {"PSA": ["Psalms", "The Book of Psalms"], "1TH": []}})";

// assets must be declared before picker, because members are initialised in declaration order and
// picker keeps a pointer to assets.
struct Picker : ::testing::Test {
    MemoryAssetSource assets;
    DailyVersePicker picker{&assets};

    void SetUp() override
    {
        assets.put("assets/bible/index.json", kIndex);
        assets.put("assets/bible/psa/1.json", chapterJson(1, {{"1", ""}, {"2", "Blessed"}, {"3", "Like a tree"}}));
        assets.put("assets/bible/1th/5.json", chapterJson(5, {{"27", "Charge"}, {"28", "Grace"}, {"29", ""}}));
        test::putBundle(assets, "bsb", kBundle, kCatalog);
    }

    // Runs the picker's task to completion; the same picker is reused within a test, so anything
    // it keeps carries over between calls.
    std::optional<DailyVerse> pick(RandomSource &random, const QString &translation)
    {
        return runTask(picker.pick(random, translation));
    }
};

} // namespace

// Every draw is made with bound 102. The edge draws trace the ranges: 0–49 give psa, 50–79 give
// pro, and isa, rom, ecc and 1th begin at 80, 92, 97 and 101 respectively.
TEST(EncouragingBooks, WeightsDecideTheBook)
{
    const QList<std::pair<int, QString>> cases{{0, "psa"},  {49, "psa"}, {50, "pro"}, {79, "pro"},
                                               {80, "isa"}, {92, "rom"}, {97, "ecc"}, {101, "1th"}};
    for (const auto &[draw, book] : cases) {
        ScriptedRandom random([draw](int bound) {
            EXPECT_EQ(bound, 102);
            return draw;
        });
        EXPECT_EQ(pickEncouragingBook(random), book) << draw;
    }
    EXPECT_EQ(encouragingChapterCount("psa"), 150);
    EXPECT_EQ(encouragingChapterCount("gen"), 1); // not an encouraging book
}

TEST_F(Picker, ExtremeDrawsPickTheFirstAndLastBooksAndVerses)
{
    struct Case {
        const char *name;
        bool highest;
        QString translation;
        DailyVerse expected;
    };
    const QList<Case> cases{
        {"primary, lowest", false, "hlv", {"hlv", "psa", "Psalms of Praise", 1, "2", "Blessed"}},
        {"primary, highest", true, "hlv", {"hlv", "1th", "1th", 5, "28", "Grace"}},
        {"unknown id reads the primary", false, "krv", {"hlv", "psa", "Psalms of Praise", 1, "2", "Blessed"}},
        // Bundle verses keep their stored order: 3 before 1; the empty 2 is never a candidate.
        {"bundle, lowest", false, "bsb", {"bsb", "psa", "Psalms", 1, "3", "Third"}},
        {"bundle, highest", true, "bsb", {"bsb", "1th", "1TH", 5, "27", "Charge"}},
    };
    // Lowest on hlv lands on psa 1 but skips its empty verse 1, giving "2". Highest lands on 1th
    // 5, where 29 is empty, so "28" wins. In the bundle, highest takes the last non-empty entry in
    // stored order (28, 27, 29), which is 27.
    for (const Case &c : cases) {
        ScriptedRandom random = c.highest ? ScriptedRandom::highest() : ScriptedRandom::lowest();
        EXPECT_EQ(pick(random, c.translation), c.expected) << c.name;
    }
}

// Each case replaces psa 2 with a chapter that yields nothing; the pick must still succeed by
// moving on to another try rather than failing outright.
TEST_F(Picker, AChapterWithoutUsableVersesSpoilsOnlyItsTry)
{
    const QList<std::pair<const char *, QByteArray>> cases{
        {"all verses empty", chapterJson(2, {{"1", ""}, {"2", ""}})},
        {"no verses key", R"({"number": 2})"},
        {"malformed JSON", "{\"verses\": ["},
        {"verses not a list", R"({"number": 2, "verses": 5})"},
        {"verse of the wrong shape", R"({"number": 2, "verses": [{"number": 1, "segments": []}]})"},
    };
    for (const auto &[name, content] : cases) {
        assets.put("assets/bible/psa/2.json", content);
        // Try 1: psa 2, which gives nothing; try 2: psa 1, its first verse.
        ScriptedRandom random(QList<int>{0, 1, 0, 0, 0});
        const std::optional<DailyVerse> verse = pick(random, "hlv");
        ASSERT_TRUE(verse) << name;
        EXPECT_EQ(verse->chapter, 1) << name;
        // Five draws: a book and a chapter for each of the two tries, then one for the verse, so a
        // spoiled try consumes no verse draw.
        EXPECT_EQ(random.draws(), 5) << name;
    }

    // The bundle: an all-empty chapter, then an entry that is not a chapter, then psa 1.
    ScriptedRandom random(QList<int>{0, 1, 0, 2, 0, 0, 0});
    const std::optional<DailyVerse> verse = pick(random, "bsb");
    ASSERT_TRUE(verse);
    EXPECT_EQ(verse->chapter, 1);
    // Seven draws: book and chapter for each of three tries, plus the verse.
    EXPECT_EQ(random.draws(), 7);
}

// With no assets at all, every try fails. Each try makes two draws and reads the chapter source
// once for a primary translation and twice for a bundle, and the pick returns nullopt after kTries
// tries.
TEST(DailyVersePicker, GivesUpAfterTwelveTriesWithoutAssets)
{
    const QList<std::pair<QString, int>> readsPerTry{{"hlv", 1}, {"web", 2}}; // a bundle is tried with and without ".gz"
    for (const auto &[translation, reads] : readsPerTry) {
        MemoryAssetSource assets;
        DailyVersePicker picker(&assets);
        ScriptedRandom random = ScriptedRandom::lowest();
        EXPECT_EQ(runTask(picker.pick(random, translation)), std::nullopt) << translation.toStdString();
        EXPECT_EQ(assets.totalReads(), DailyVersePicker::kTries * reads) << translation.toStdString();
        EXPECT_EQ(random.draws(), DailyVersePicker::kTries * 2) << translation.toStdString();
    }
}

// Each case builds a fresh source holding only psa 1, so lowest draws always land there. A bundle
// falls back to the upper-case catalog key "PSA"; a primary translation falls back to the
// lower-case id "psa".
TEST_F(Picker, BookNamesFallBackToTheBookItself)
{
    struct Case {
        const char *name;
        std::function<void(MemoryAssetSource &)> change;
        QString translation;
        QString bookName;
    };
    const QList<Case> cases{
        {"catalog without the book", [](MemoryAssetSource &a) { a.put("assets/bible/bsb/catalog_entry.json", R"({"books": {}})"); }, "bsb", "PSA"},
        {"no catalog", [](MemoryAssetSource &a) { a.remove("assets/bible/bsb/catalog_entry.json"); }, "bsb", "PSA"},
        {"no primary index", [](MemoryAssetSource &a) { a.remove("assets/bible/index.json"); }, "hlv", "psa"},
        {"index without the book", [](MemoryAssetSource &a) { a.put("assets/bible/index.json", R"({"books": []})"); }, "hlv", "psa"},
        {"malformed index", [](MemoryAssetSource &a) { a.put("assets/bible/index.json", "{"); }, "hlv", "psa"},
    };
    for (const Case &c : cases) {
        MemoryAssetSource assets;
        assets.put("assets/bible/psa/1.json", chapterJson(1, {{"1", "Blessed"}}));
        assets.put("assets/bible/index.json", kIndex);
        test::putBundle(assets, "bsb", kBundle, kCatalog);
        c.change(assets);
        DailyVersePicker picker(&assets);
        ScriptedRandom random = ScriptedRandom::lowest();
        const std::optional<DailyVerse> verse = runTask(picker.pick(random, c.translation));
        ASSERT_TRUE(verse) << c.name;
        EXPECT_EQ(verse->bookName, c.bookName) << c.name;
    }
}

// While the bundle read fails, each of the kTries tries reads it again, so a failed load is not
// remembered. After the failure clears, the first pick reads it once and the second reads nothing,
// so a loaded bundle is kept.
TEST_F(Picker, ABundleThatFailedToLoadIsReadAgainAndThenKept)
{
    const QString path = "assets/bible/bsb/bsb.json.gz";
    assets.setFailure(path, "disk error");
    ScriptedRandom random = ScriptedRandom::lowest();
    EXPECT_EQ(pick(random, "bsb"), std::nullopt);
    EXPECT_EQ(assets.readCount(path), DailyVersePicker::kTries);

    assets.clearFailure(path);
    EXPECT_TRUE(pick(random, "bsb"));
    EXPECT_TRUE(pick(random, "bsb"));
    EXPECT_EQ(assets.readCount(path), DailyVersePicker::kTries + 1);
}

// With the index removed and the source's cached text cleared, the expected name can only come
// from what the picker kept from the first pick.
TEST_F(Picker, PrimaryBookNamesAreReadOncePerBook)
{
    ScriptedRandom random = ScriptedRandom::lowest();
    pick(random, "hlv");
    assets.remove("assets/bible/index.json");
    assets.clearTextCache();
    EXPECT_EQ(pick(random, "hlv")->bookName, "Psalms of Praise");
}

// A payload is translation|book|chapter|verse. Parsing puts the book id in the name field, leaves
// the text empty, and keeps the verse label as written. A wrong part count or a non-numeric
// chapter gives nullopt, and payload() drops the name and text.
TEST(DailyVersePayload, ParsesOnlyFourPartsWithANumericChapter)
{
    const QList<std::pair<QString, std::optional<DailyVerse>>> cases{
        {"kjv|jhn|3|16", DailyVerse{"kjv", "jhn", "jhn", 3, "16", ""}},
        {"zzz|rom|8|28-29", DailyVerse{"zzz", "rom", "rom", 8, "28-29", ""}}, // not normalised
        {"kjv|jhn|3", std::nullopt},
        {"kjv|jhn|3|16|x", std::nullopt},
        {"kjv|jhn|three|16", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[payload, expected] : cases)
        EXPECT_EQ(DailyVerse::fromPayload(payload), expected) << payload.toStdString();

    const DailyVerse verse{"web", "psa", "Psalms", 23, "1", "The Lord is my shepherd"};
    EXPECT_EQ(verse.payload(), "web|psa|23|1");
}

// open stores the verse and emits changed once; clear empties the pending verse without emitting
// again.
TEST(VerseOpenBus, KeepsTheOpenedVerseUntilCleared)
{
    VerseOpenBus bus;
    QSignalSpy changed(&bus, &VerseOpenBus::changed);
    const DailyVerse verse{"kjv", "jhn", "jhn", 3, "16", ""};
    bus.open(verse);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(bus.pending(), verse);
    bus.clear();
    EXPECT_EQ(bus.pending(), std::nullopt);
    EXPECT_EQ(changed.count(), 1);
}
