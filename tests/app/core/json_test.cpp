/*
 * Checks the strict JSON helpers. Required getters throw JsonTypeError for a missing, null or
 * wrongly typed key. Optional getters return empty for absent or null but still throw on a wrong
 * type. Errors carry the key and the name of the text they came from. dump keeps insertion order
 * and the floating form. Every parser refuses nesting past kMaxDepth.
 */
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {
// One key per kind of value. "big" lies above the signed 32-bit range, "fi" is written as an
// integer, and "one" is a float with a whole value.
const Json doc = Json::parse(R"({"s":"text","i":3,"big":4278594146,"f":1.5,"fi":2,"one":1.0,
  "b":true,"o":{},"a":[],"n":null})");
}

TEST(StrictJson, RequiredGettersAcceptTheirTypeAndRejectOthers)
{
    EXPECT_EQ(json::reqString(doc, "s"), "text");
    EXPECT_EQ(json::reqInt(doc, "i"), 3);
    // A 64-bit result is needed: the value does not fit a signed 32-bit integer.
    EXPECT_EQ(json::reqInt(doc, "big"), 4278594146LL);
    EXPECT_DOUBLE_EQ(json::reqDouble(doc, "f"), 1.5);
    EXPECT_DOUBLE_EQ(json::reqDouble(doc, "fi"), 2.0); // integers are floating numbers too
    EXPECT_TRUE(json::reqBool(doc, "b"));
    EXPECT_TRUE(json::reqObject(doc, "o").is_object());
    EXPECT_TRUE(json::reqArray(doc, "a").is_array());

    EXPECT_THROW(json::reqInt(doc, "one"), JsonTypeError); // 1.0 is not an integer
    EXPECT_THROW(json::reqInt(doc, "s"), JsonTypeError);
    EXPECT_THROW(json::reqString(doc, "i"), JsonTypeError);
    EXPECT_THROW(json::reqString(doc, "missing"), JsonTypeError);
    EXPECT_THROW(json::reqString(doc, "n"), JsonTypeError); // null is not a value for a required key
    EXPECT_THROW(json::reqBool(doc, "i"), JsonTypeError);
    EXPECT_THROW(json::reqObject(doc, "a"), JsonTypeError);
    EXPECT_THROW(json::reqArray(doc, "o"), JsonTypeError);
}

TEST(StrictJson, OptionalGettersTreatAbsentAndNullAlike)
{
    EXPECT_FALSE(json::optString(doc, "missing").has_value());
    EXPECT_FALSE(json::optString(doc, "n").has_value());
    EXPECT_FALSE(json::optInt(doc, "n").has_value());
    EXPECT_EQ(json::optObject(doc, "n"), nullptr);
    EXPECT_EQ(json::optArray(doc, "missing"), nullptr);
    EXPECT_EQ(*json::optInt(doc, "i"), 3);
    // "f" holds 1.5, so an optional integer getter throws rather than returning empty. Only
    // absence and null give empty.
    EXPECT_THROW(json::optInt(doc, "f"), JsonTypeError);
    EXPECT_THROW(json::optString(doc, "b"), JsonTypeError);
}

TEST(StrictJson, TypeErrorNamesTheKey)
{
    try {
        json::reqInt(doc, "s");
        FAIL();
    } catch (const JsonTypeError &e) {
        EXPECT_EQ(e.key(), "s");
        EXPECT_NE(std::string(e.what()).find("\"s\""), std::string::npos);
    }
}

TEST(StrictJson, EveryBadTextFailsAsStoredDataNamingItsSource)
{
    const struct {
        const char *what;
        QByteArray text;
    } cases[] = {{"not JSON", "{\"a\":"}, {"empty", ""}, {"trailing text", "{} x"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            json::parse(c.text, QStringLiteral("profile_data_p1"));
            ADD_FAILURE() << "parsed";
        } catch (const StoredDataError &e) {
            EXPECT_EQ(e.source(), "profile_data_p1");
            EXPECT_NE(std::string(e.what()).find("(in profile_data_p1)"), std::string::npos);
        }
    }
    // A reader further up can name the source of a type error it passes on.
    try {
        try {
            json::reqInt(doc, "s");
        } catch (StoredDataError &e) {
            e.setSource("preferences.json");
            throw;
        }
    } catch (const JsonTypeError &e) {
        EXPECT_EQ(e.key(), "s");
        EXPECT_EQ(e.source(), "preferences.json");
    }
}

TEST(StrictJson, WriterKeepsKeyOrderAndFloatingForm)
{
    Json out;
    out["z"] = 1;
    out["a"] = 18.0;
    out["m"] = nullptr;
    // Keys come out in insertion order, not sorted, and 18.0 keeps its decimal point instead of
    // becoming 18.
    EXPECT_EQ(json::dump(out), R"({"z":1,"a":18.0,"m":null})");
}

TEST(StrictJson, ParseListRequiresObjects)
{
    const Json arr = Json::parse(R"([{"v":1},2])");
    auto parse = [](const Json &o) { return json::reqInt(o, "v"); };
    // The second element, 2, is not an object, so parseList throws even though the first element
    // parses.
    EXPECT_THROW(json::parseList<qint64>(arr, "items", parse), JsonTypeError);
}

// Arrays and objects nested deeper than every reader takes are refused as malformed text, before
// anything walks them (writing out or freeing a document recurses once per level).
TEST(StrictJson, TextNestedDeeperThanTheLimitIsRefused)
{
    const auto nested = [](int levels, const QByteArray &inside = {}) {
        return QByteArray(levels, '[') + inside + QByteArray(levels, ']');
    };
    // Exactly kMaxDepth levels still parse with both parsers.
    EXPECT_NO_THROW(json::parse(nested(json::kMaxDepth)));
    EXPECT_NO_THROW(json::parsePlain(nested(json::kMaxDepth)));
    // Brackets inside a text, escaped quotes among them, are not nesting.
    EXPECT_NO_THROW(json::parse(nested(json::kMaxDepth, R"("[[\"[[{{")")));
    // One level past the limit and a far deeper text must fail the same way, through every parser.
    for (const int levels : {json::kMaxDepth + 1, 100000}) {
        SCOPED_TRACE(levels);
        try {
            json::parse(nested(levels), QStringLiteral("deep"));
            ADD_FAILURE() << "parsed";
        } catch (const JsonSyntaxError &e) {
            // The message holds the number 512, so this check expects kMaxDepth to be 512.
            EXPECT_NE(std::string(e.what()).find("nested deeper than 512 levels"), std::string::npos) << e.what();
            EXPECT_EQ(e.source(), "deep");
        }
        EXPECT_THROW(json::parsePlain(nested(levels)), JsonSyntaxError);
        QByteArray padded = nested(levels);
        // reserve adds SIMDJSON_PADDING bytes of capacity after the text, which simdjson requires
        // so it can read past the end of the input.
        padded.reserve(padded.size() + qsizetype(simdjson::SIMDJSON_PADDING));
        EXPECT_THROW(FastJsonDocument document(padded), JsonSyntaxError);
        FastJsonReader reader;
        EXPECT_THROW(reader.read(padded), JsonSyntaxError);
    }
    FastJsonReader reader;
    // 400 levels lie under the limit, so the fast reader accepts them.
    EXPECT_NO_THROW(reader.read(nested(400)));
}
