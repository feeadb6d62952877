/*
 * Tests Chapter::fromJson and Verse::fromJson against an edge-case fixture from the fixtures
 * directory. It checks the parsed headings, segments and footnotes, that plainText joins only
 * "text" segments, and that one malformed piece anywhere throws JsonTypeError for the whole
 * chapter. Each failure case mutates a fresh copy of the fixture, so the cases never affect each
 * other.
 */
#include "app/models/bible_chapter.h"
#include "app/core/json.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;

namespace {

// Reads and parses the fixture anew on each call; a missing file throws std::runtime_error, which
// stops the test with an error instead of a content assertion.
PlainJson fixture()
{
    QFile file(QStringLiteral(OSTREL_FIXTURES_DIR "/bible/chapter_edge_cases.json"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing chapter fixture");
    return json::parsePlain(file.readAll());
}

} // namespace

TEST(BibleChapter, ParsesTheFixtureAndCleansOnlyTheTexts)
{
    // The fixture holds chapter 3 with three verses: a full one, one with nulls and a cross
    // reference, and a bridge.
    const Chapter chapter = Chapter::fromJson(fixture());
    EXPECT_EQ(chapter.number, 3);
    ASSERT_EQ(chapter.verses.size(), 3);

    const Verse &first = chapter.verses[0];
    EXPECT_EQ(first.number, "1");
    ASSERT_EQ(first.headings.size(), 2);
    EXPECT_EQ(first.headings[0].type, "s");
    EXPECT_EQ(first.headings[0].text, "The Beginning");
    // A heading note is optional: a text when present, nullopt otherwise.
    EXPECT_EQ(first.headings[0].note, std::optional<QString>("see also"));
    EXPECT_EQ(first.headings[1].note, std::nullopt);

    ASSERT_EQ(first.segments.size(), 3);
    EXPECT_EQ(first.segments[0].text, "In the beginning");
    EXPECT_FALSE(first.segments[0].footnote.has_value());
    ASSERT_TRUE(first.segments[1].footnote.has_value());
    EXPECT_EQ(first.segments[1].footnote->caller, "a~b"); // callers are kept as stored
    EXPECT_EQ(first.segments[1].footnote->text, "Or first");
    // Only "text" segments, joined with nothing between them.
    EXPECT_EQ(first.plainText(), "In the beginningGod created.");

    const Verse &second = chapter.verses[1];
    EXPECT_TRUE(second.headings.isEmpty()); // null headings
    EXPECT_EQ(second.segments[0].type, "speaker");
    EXPECT_FALSE(second.segments[1].footnote.has_value()); // null footnote; cross reference dropped
    EXPECT_EQ(second.plainText(), "Word");

    const Verse &bridge = chapter.verses[2];
    // Verse numbers are texts, so the bridge "16-17" stays one verse; its plainText is empty.
    EXPECT_EQ(bridge.number, "16-17");
    EXPECT_TRUE(bridge.headings.isEmpty());
    EXPECT_EQ(bridge.plainText(), "");
}

TEST(BibleChapter, AbsentHeadingsGiveAnEmptyList)
{
    // An absent headings key gives an empty list, as a null one does in the second verse above.
    const Verse verse = Verse::fromJson(PlainJson::parse(R"({"number":"1","segments":[]})"));
    EXPECT_TRUE(verse.headings.isEmpty());
}

TEST(BibleChapter, AnyMalformedPartFailsTheWholeChapter)
{
    // Integer fields reject 1.0 even though it equals 1, and text fields reject numbers such as a
    // verse number of 1.
    const std::vector<std::pair<const char *, std::function<void(PlainJson &)>>> cases{
        {"chapter number as 1.0", [](PlainJson &j) { j["number"] = 1.0; }},
        {"chapter number missing", [](PlainJson &j) { j.erase("number"); }},
        {"introduction not a text", [](PlainJson &j) { j["introduction"] = 5; }},
        {"verse item not an object", [](PlainJson &j) { j["verses"].push_back("1"); }},
        {"verse number an integer", [](PlainJson &j) { j["verses"][0]["number"] = 1; }},
        {"segments missing", [](PlainJson &j) { j["verses"][0].erase("segments"); }},
        {"headings an object", [](PlainJson &j) { j["verses"][0]["headings"] = PlainJson::object(); }},
        {"heading note a number", [](PlainJson &j) { j["verses"][0]["headings"][0]["note"] = 1; }},
        {"heading text missing", [](PlainJson &j) { j["verses"][0]["headings"][0].erase("text"); }},
        {"segment type missing", [](PlainJson &j) { j["verses"][0]["segments"][0].erase("type"); }},
        {"footnote a text", [](PlainJson &j) { j["verses"][0]["segments"][1]["footnote"] = "x"; }},
        {"footnote caller missing",
         [](PlainJson &j) { j["verses"][0]["segments"][1]["footnote"].erase("caller"); }},
        // Nothing of a cross reference is kept, yet a bad one still fails the chapter.
        {"crossRef reference not a text",
         [](PlainJson &j) { j["verses"][1]["segments"][1]["crossRef"]["reference"] = 7; }},
        {"crossRef caller missing",
         [](PlainJson &j) { j["verses"][1]["segments"][1]["crossRef"].erase("caller"); }},
        {"crossRef an array", [](PlainJson &j) { j["verses"][1]["segments"][1]["crossRef"] = PlainJson::array(); }},
    };
    // The unchanged fixture parses, so each throw below comes from its single mutation.
    EXPECT_NO_THROW(Chapter::fromJson(fixture()));
    for (const auto &[name, mutate] : cases) {
        SCOPED_TRACE(name);
        PlainJson doc = fixture();
        mutate(doc);
        EXPECT_THROW(Chapter::fromJson(doc), JsonTypeError);
    }
}
