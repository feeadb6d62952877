// Loads every shipped Bible asset and checks that it is whole and agrees with its index.

#include "app/models/bible_chapter.h"
#include "app/core/json.h"
#include "app/models/bible_index.h"
#include "app/models/book_codes.h"
#include "tests/support/file_bytes.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// The path is built by joining string literals at compile time, so every test reads the assets
// from the source tree. The trailing slash lets relative paths such as "gen/1.json" be appended
// directly.
const QString kBible = QStringLiteral(OSTREL_SOURCE_DIR "/assets/bible/");

// Takes a path relative to kBible, reads the whole file and parses it as JSON.
PlainJson readJson(const QString &path)
{
    return PlainJson::parse(test::readFileBytes(kBible + path).toStdString());
}

class ShippedBible : public ::testing::Test {
protected:
    // Runs once for the whole suite, not per test. The raw index is kept beside the parsed
    // BibleIndex because the cross-reference total is read straight from the raw JSON.
    static void SetUpTestSuite()
    {
        s_rawIndex = new PlainJson(readJson(QStringLiteral("index.json")));
        s_index = new BibleIndex(BibleIndex::fromJson(*s_rawIndex));
    }
    static void TearDownTestSuite()
    {
        // Both objects are freed once after the last test of the suite.
        delete s_index;
        delete s_rawIndex;
    }
    // Chapter files are named "<book id>/<number>.json", for example "psa/23.json".
    static Chapter chapter(const QString &bookId, int number)
    {
        return Chapter::fromJson(readJson(QStringLiteral("%1/%2.json").arg(bookId).arg(number)));
    }
    // Verse numbers are strings and are matched exactly, such as "16". When no verse matches, this
    // throws instead of returning a default Verse, so a test cannot quietly compare empty text.
    static Verse verse(const Chapter &chapter, const QString &number)
    {
        for (const Verse &verse : chapter.verses)
            if (verse.number == number)
                return verse;
        throw std::runtime_error("no verse " + number.toStdString());
    }

    // Both are null until SetUpTestSuite runs, and every test of the suite shares them.
    static PlainJson *s_rawIndex;
    static BibleIndex *s_index;
};
PlainJson *ShippedBible::s_rawIndex = nullptr;
BibleIndex *ShippedBible::s_index = nullptr;

} // namespace

TEST_F(ShippedBible, IndexHasTheSixtySixBooksInCanonicalOrder)
{
    // ASSERT instead of EXPECT stops the test before books[i] is indexed past a shorter list.
    ASSERT_EQ(s_index->books.size(), 66);
    for (qsizetype i = 0; i < 66; ++i) {
        const BookMeta &book = s_index->books[i];
        // A book's place in the list, its code, its id and its order field must all agree, with
        // order counting from 1; for example i = 0 has order 1.
        EXPECT_EQ(book.code, canonicalBookCodes()[i]);
        EXPECT_EQ(book.id, canonicalBookIds()[i]);
        EXPECT_EQ(book.order, i + 1);
        EXPECT_FALSE(book.shortName.isEmpty());
        EXPECT_FALSE(book.longName.isEmpty());
        EXPECT_GT(book.chapterCount, 0);
    }
    EXPECT_EQ(s_index->version, "WEB");
    EXPECT_EQ(s_index->license.type, "Public Domain");
    EXPECT_EQ(s_index->stats.bookCount, 66);
}

TEST_F(ShippedBible, EveryCountedChapterParsesAndTheTotalsMatchTheStats)
{
    qint64 chapters = 0, verses = 0, footnotes = 0, crossRefs = 0;
    for (const BookMeta &book : s_index->books) {
        for (int number = 1; number <= book.chapterCount; ++number) {
            // Each failure inside the loop is labelled with the book and chapter, such as "gen 1".
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(book.id).arg(number).toStdString());
            const PlainJson raw = readJson(QStringLiteral("%1/%2.json").arg(book.id).arg(number));
            const Chapter parsed = Chapter::fromJson(raw);
            EXPECT_EQ(parsed.number, number);
            EXPECT_FALSE(parsed.verses.isEmpty());
            ++chapters;
            verses += parsed.verses.size();
            for (const Verse &verse : parsed.verses)
                for (const VerseSegment &segment : verse.segments)
                    footnotes += segment.footnote ? 1 : 0;
            // Cross references are checked by the parser but not kept: count them in the file.
            for (const PlainJson &verse : raw["verses"])
                for (const PlainJson &segment : verse["segments"])
                    crossRefs += segment.contains("crossRef") ? 1 : 0;
        }
        // A file one past chapterCount must not exist. This catches an index that undercounts a
        // book: for Genesis with 50 chapters, gen/51.json must be absent.
        EXPECT_FALSE(QFileInfo::exists(kBible + QStringLiteral("%1/%2.json").arg(book.id).arg(book.chapterCount + 1)))
            << book.id.toStdString();
    }
    // Each total is the sum over every chapter file the index names, so a wrong count in the index
    // or a missing file shows up here.
    EXPECT_EQ(chapters, s_index->stats.chapterCount);
    EXPECT_EQ(verses, s_index->stats.verseCount);
    EXPECT_EQ(footnotes, s_index->stats.footnoteCount);
    EXPECT_EQ(crossRefs, (*s_rawIndex)["stats"]["crossRefCount"].get<qint64>());
}

TEST_F(ShippedBible, ReadsAsTheWorldEnglishBible)
{
    const Verse creation = verse(chapter("gen", 1), "1");
    EXPECT_EQ(creation.plainText(), "In the beginning, God created the heavens and the earth.");
    // In Genesis 1:1 the footnote is the middle of three segments. The footnote is asserted
    // present before its caller is read.
    ASSERT_EQ(creation.segments.size(), 3);
    EXPECT_EQ(creation.segments[1].type, "footnote");
    ASSERT_TRUE(creation.segments[1].footnote);
    EXPECT_EQ(creation.segments[1].footnote->caller, "a");

    const Verse shepherd = verse(chapter("psa", 23), "1");
    ASSERT_EQ(shepherd.headings.size(), 1);
    EXPECT_EQ(shepherd.headings[0].text, "A Psalm by David.");
    EXPECT_EQ(shepherd.plainText(), "Yahweh is my shepherd; I shall lack nothing.");

    EXPECT_EQ(verse(chapter("jhn", 3), "16").plainText(),
              "For God so loved the world, that he gave his only born Son, that whoever believes in him "
              "should not perish, but have eternal life.");
    EXPECT_EQ(verse(chapter("rev", 22), "21").plainText(),
              "The grace of the Lord Jesus Christ be with all the saints. Amen.");

    // The doxology is Romans 14:24-26, and the footnote on it says so.
    const Chapter romans = chapter("rom", 14);
    // ASSERT guards the reads of the last verse and its last segment below.
    ASSERT_EQ(romans.verses.size(), 26);
    const Verse doxologyEnd = romans.verses.last();
    EXPECT_EQ(doxologyEnd.number, "26");
    ASSERT_TRUE(doxologyEnd.segments.last().footnote);
    EXPECT_EQ(doxologyEnd.segments.last().footnote->text, "TR places verses 24-26 after Romans 16:24 as verses 25-27.");
}

TEST(ShippedBundles, DecodeAndHoldEveryChapterFromGenesisToRevelation)
{
    for (const QString &t : {QStringLiteral("web"), QStringLiteral("kjv")}) {
        SCOPED_TRACE(t.toStdString());
        const QByteArray bytes = test::readFileBytes(kBible + QStringLiteral("%1/%1.json.gz").arg(t));
        // The two gzip magic bytes must open the file before it is gunzipped and parsed.
        ASSERT_TRUE(bytes.startsWith("\x1f\x8b"));
        const PlainJson bundle = PlainJson::parse(test::gunzipBytes(bytes).toStdString());
        EXPECT_TRUE(bundle["title"].is_string());
        EXPECT_TRUE(bundle["copyright"].is_string());
        const PlainJson &chapters = bundle["chapters"];
        ASSERT_TRUE(chapters.is_object());
        EXPECT_TRUE(chapters.contains("GEN_1"));
        EXPECT_TRUE(chapters.contains("REV_22"));
        // 1189 is the chapter count of all 66 books. Chapter keys have the form "<CODE>_<number>",
        // such as "GEN_1".
        EXPECT_EQ(chapters.size(), 1189u);
        // Every book's chapters run from 1 without a gap, and every verse is a text.
        size_t counted = 0;
        for (const QString &code : canonicalBookCodes()) {
            // Counting stops at the first missing number. If GEN_3 were missing, GEN_4 to GEN_50
            // would never be visited, and counted would fall short of chapters.size() at the check
            // below. Any key outside this pattern also leaves the two totals unequal.
            for (int n = 1; chapters.contains(QStringLiteral("%1_%2").arg(code).arg(n).toStdString()); ++n) {
                ++counted;
                for (const auto &[key, text] : chapters[QStringLiteral("%1_%2").arg(code).arg(n).toStdString()].items())
                    ASSERT_TRUE(text.is_string()) << code.toStdString() << " " << n << ":" << key;
            }
        }
        EXPECT_EQ(counted, chapters.size());

        const PlainJson catalog = readJson(t + QStringLiteral("/catalog_entry.json"));
        // The catalog's shortTitle is the bundle id upper-cased, so "web" must read "WEB".
        EXPECT_EQ(catalog["shortTitle"], t.toUpper().toStdString());
        ASSERT_EQ(catalog["books"].size(), 66u);
        // Every canonical code must map to a non-empty array of names, and each name must be a
        // non-empty string.
        for (const QString &code : canonicalBookCodes()) {
            const PlainJson &names = catalog["books"][code.toStdString()];
            ASSERT_TRUE(names.is_array() && !names.empty()) << code.toStdString();
            for (const PlainJson &name : names)
                EXPECT_TRUE(name.is_string() && !name.get<std::string>().empty());
        }
    }
}

TEST(ShippedBundles, ReadAsTheirPrintedEditions)
{
    // Places where the sources' markup once glued words, lowered a divine name or ran verses
    // together.
    struct Case {
        const char *translation;
        const char *chapter;
        const char *verse;
        const char *text;
    } cases[] = {
        {"web", "SNG_1", "4", "into his rooms. We will be glad"},
        {"web", "MAT_3", "15", "righteousness.” Then he allowed him."},
        {"web", "ROM_14", "23", "But he who doubts is condemned if he eats, because it isn’t of faith; and whatever "
                                "is not of faith is sin."},
        {"web", "ROM_14", "26", "to the only wise God, through Jesus Christ, to whom be the glory forever! Amen."},
        {"kjv", "NUM_23", "15", "while I meet the LORD yonder."},
    };
    // Each case gunzips and parses its bundle again. It checks only that the expected phrase
    // occurs in the verse, so a case pins just the words that once read wrong.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.translation) + " " + c.chapter + ":" + c.verse);
        const QString t = QString::fromLatin1(c.translation);
        const PlainJson bundle = PlainJson::parse(
            test::gunzipBytes(test::readFileBytes(kBible + QStringLiteral("%1/%1.json.gz").arg(t))).toStdString());
        const std::string text = bundle["chapters"][c.chapter][c.verse];
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}
