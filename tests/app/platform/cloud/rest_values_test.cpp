/*
 * Checks the conversion between CloudValue and the REST JSON value form. Each table case is
 * written with toRestValue and compared with its expected JSON. It is then dumped to text, parsed
 * back and read with fromRestValue, and must come back equal to where it started. Further tests
 * cover server-timestamp markers, which are lifted out of the fields into transforms, the backtick
 * quoting of field paths, the leaf paths a merge would name, and reading that rejects malformed
 * input.
 */
#include "app/platform/cloud/cloud_error.h"
#include "app/core/json.h"
#include "app/platform/cloud/cloud_write.h"
#include "app/platform/cloud/rest_values.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ostrel;

namespace {

// One round-trip case; name becomes the gtest case name, and rest is the exact JSON text
// toRestValue must produce.
struct ValueCase {
    const char *name;
    CloudValue value;
    const char *rest;
};

const Timestamp kMicros = Timestamp::parse("2024-05-01T09:30:00.123456Z");

// Integers travel as decimal strings, so 0xFF336699 (above 2^31) stays 4281558681 and qint64 min
// keeps its full digits; a local time is written as UTC with a Z; NaN is written as the string
// "NaN"; an empty map or array is written with no fields or values key at all.
const ValueCase kValueCases[] = {
    {"ArgbColourAbove2To31", qint64(0xFF336699), R"({"integerValue":"4281558681"})"},
    {"SmallestInteger", std::numeric_limits<qint64>::min(), R"({"integerValue":"-9223372036854775808"})"},
    {"MicrosecondTimestamp", kMicros, R"({"timestampValue":"2024-05-01T09:30:00.123456Z"})"},
    {"LocalTimeTravelsAsUtc", kMicros.toLocal(), R"({"timestampValue":"2024-05-01T09:30:00.123456Z"})"},
    {"Null", nullptr, R"({"nullValue":null})"},
    {"Flag", false, R"({"booleanValue":false})"},
    {"WholeDouble", 18.0, R"({"doubleValue":18.0})"},
    {"NotANumber", std::nan(""), R"({"doubleValue":"NaN"})"},
    {"Text", "Psalm \"23\"", R"({"stringValue":"Psalm \"23\""})"},
    {"EmptyMapAndArray", CloudValue::Map{{"m", CloudValue::Map{}}, {"a", CloudValue::Array{}}},
     R"({"mapValue":{"fields":{"a":{"arrayValue":{}},"m":{"mapValue":{}}}}})"},
    {"NestedMapsAndArrays",
     CloudValue::Map{{"points", CloudValue::Array{CloudValue::Map{{"x", 1.5}, {"pressure", nullptr}}, 3}}},
     R"({"mapValue":{"fields":{"points":{"arrayValue":{"values":[
        {"mapValue":{"fields":{"pressure":{"nullValue":null},"x":{"doubleValue":1.5}}}},{"integerValue":"3"}]}}}}})"},
};

class RestValue : public ::testing::TestWithParam<ValueCase> {};

} // namespace

TEST_P(RestValue, WrittenAndReadBack)
{
    const ValueCase &c = GetParam();
    const Json written = toRestValue(c.value);
    EXPECT_EQ(written, json::parse(QByteArray(c.rest)));
    // Reading from dumped and reparsed text makes the read side see only what a server would send,
    // not the Json object toRestValue built.
    const CloudValue read = fromRestValue(json::parsePlain(json::dump(written)));
    // NaN never compares equal to itself, so a NaN case can only check that NaN came back.
    if (c.value.kind() == CloudValue::Kind::real && std::isnan(c.value.asDouble()))
        EXPECT_TRUE(std::isnan(read.asDouble()));
    else
        EXPECT_EQ(read, c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestValue, ::testing::ValuesIn(kValueCases),
                         [](const ::testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });

TEST(RestValues, MarkersAreNotValues)
{
    QList<RestTransform> transforms;
    // A serverTimestamp inside a map is left out of the written fields (meta is written as an
    // empty mapValue) and recorded instead as one transform whose path leads to it, here meta then
    // at.
    const Json fields = toRestFields({{"a", 1}, {"meta", CloudValue::Map{{"at", CloudValue::serverTimestamp()}}}}, transforms);
    EXPECT_EQ(fields, json::parse(QByteArray(R"({"a":{"integerValue":"1"},"meta":{"mapValue":{}}})")));
    ASSERT_EQ(transforms.size(), 1);
    EXPECT_EQ(transforms[0].fieldPath, (QStringList{"meta", "at"}));
    // A marker inside an array has no field path to become a transform, so writing it throws; an
    // unsupported value read from the server cannot be written back either.
    EXPECT_THROW(toRestValue(CloudValue::Array{CloudValue::serverTimestamp()}), CloudStoreError);
    EXPECT_THROW(toRestValue(CloudValue::unsupported("bytesValue")), CloudStoreError);
}

TEST(RestValues, FieldPathsAndMergeLeaves)
{
    // Plain names are joined with dots; a name holding ':' or starting with a digit is wrapped in
    // backticks, and a backtick or backslash inside it gets a backslash before it.
    EXPECT_EQ(encodeFieldPath({"ink", "strokes"}), "ink.strokes");
    EXPECT_EQ(encodeFieldPath({"gen:1"}), "`gen:1`");
    EXPECT_EQ(encodeFieldPath({"1st"}), "`1st`");
    EXPECT_EQ(encodeFieldPath({"back`tick\\"}), "`back\\`tick\\\\`");

    const CloudValue::Map fields{{"title", "A"},
                                 {"ink", CloudValue::Map{{"strokes", CloudValue::Array{}}, {"space", CloudValue::Map{{"w", 1}}}}},
                                 {"spans", CloudValue::Map{}},
                                 {"syncedAt", CloudValue::serverTimestamp()}};
    // Leaf paths come out sorted; a non-empty map is descended into, an empty map or empty array
    // counts as a leaf itself, and a serverTimestamp marker yields no path.
    EXPECT_EQ(leafFieldPaths(fields), (QList<QStringList>{{"ink", "space", "w"}, {"ink", "strokes"}, {"spans"}, {"title"}}));
}

TEST(RestValues, ReadingIsStrict)
{
    // Reading accepts an integer as a JSON number as well as a string, cuts nanoseconds down to
    // microseconds, and turns a referenceValue into an unsupported value instead of failing.
    EXPECT_EQ(fromRestValue(json::parsePlain(R"({"integerValue": 12})")), CloudValue(12));
    EXPECT_EQ(fromRestValue(json::parsePlain(R"({"timestampValue": "2024-05-01T09:30:00.123456789Z"})")), CloudValue(kMicros));
    EXPECT_EQ(fromRestValue(json::parsePlain(R"({"referenceValue": "projects/p/databases/(default)/documents/a/b"})")).kind(),
              CloudValue::Kind::unsupported);
    // Each of these must throw: trailing junk, a value past qint64, no value key, a wrong JSON
    // type under a known key, an unparsable timestamp or double, and input that is not an object.
    for (const char *bad : {R"({"integerValue": "12x"})", R"({"integerValue": "99999999999999999999"})", R"({})",
                            R"({"stringValue": 1})", R"({"mapValue": []})", R"({"arrayValue": {"values": 1}})",
                            R"({"timestampValue": "soon"})", R"({"doubleValue": "big"})", R"("x")"}) {
        EXPECT_THROW(fromRestValue(json::parsePlain(QByteArray(bad))), std::runtime_error) << bad;
    }
}
