/*
 * Checks the user records' JSON forms: each record is read and written back in a fixed key order,
 * with absent optional keys written as null and defaults filled in, and wrong types, missing keys
 * and bad times are rejected. It also checks how references and reading marks form ids and hash,
 * colour names, the builders that fill ids and current times, copyWith on the profile data and the
 * user profile, and a full profile written and read back unchanged.
 */
#include "app/models/bookmark.h"
#include "app/models/deletion_record.h"
#include "app/models/profile_data.h"
#include "app/models/reading_mark.h"
#include "app/models/reading_position.h"
#include "app/models/underline.h"
#include "app/models/user_profile.h"
#include "app/models/verse_memo.h"
#include "app/models/verse_reference.h"

#include "tests/app/models/json_round_trip.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <unordered_set>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Shared by most cases; the key order here is the order the records write, so an output can embed
// it unchanged.
const std::string ref = R"({"bookId":"gen","chapter":1,"verse":"3"})";
// The three time forms each have to come back as they went in, the precision and the UTC mark
// included.
const std::string t1 = "2025-03-01T08:15:30.123";    // local, milliseconds
const std::string t2 = "2025-03-01T08:15:30.123456"; // local, microseconds
const std::string t3 = "2025-03-01T08:15:30.123Z";   // UTC

} // namespace

TEST(UserRecords, WriteWhatTheyReadInFixedOrder)
{
    // Each case names a record type, an input, and an expected output; an empty output means the
    // input must come back byte for byte.
    const RoundTripCase cases[] = {
        {"reference", roundTrip<VerseReference>, ref, ""},
        {"bridged verse label", roundTrip<VerseReference>, R"({"bookId":"1sa","chapter":16,"verse":"16-17"})", ""},
        {"reference keys in order", roundTrip<VerseReference>, R"({"verse":"3","chapter":1,"bookId":"gen"})", ref},

        {"position", roundTrip<ReadingPosition>,
         R"({"bookId":"jhn","chapter":3,"verse":"16","scrollOffset":120.5,"timestamp":")" + t2 + R"("})", ""},
        {"position: no verse, no offset, integer offset", roundTrip<ReadingPosition>,
         R"({"bookId":"jhn","chapter":3,"timestamp":")" + t1 + R"("})",
         R"({"bookId":"jhn","chapter":3,"verse":null,"scrollOffset":0.0,"timestamp":")" + t1 + R"("})"},
        {"position: integer offset written as floating", roundTrip<ReadingPosition>,
         R"({"bookId":"jhn","chapter":3,"verse":null,"scrollOffset":40,"timestamp":")" + t3 + R"("})",
         R"({"bookId":"jhn","chapter":3,"verse":null,"scrollOffset":40.0,"timestamp":")" + t3 + R"("})"},

        {"bookmark", roundTrip<Bookmark>,
         R"({"id":"b1","reference":)" + ref + R"(,"createdAt":")" + t2 + R"(","note":"mine"})", ""},
        {"bookmark without note writes null", roundTrip<Bookmark>,
         R"({"id":"b1","reference":)" + ref + R"(,"createdAt":")" + t1 + R"("})",
         R"({"id":"b1","reference":)" + ref + R"(,"createdAt":")" + t1 + R"(","note":null})"},
        {"zoned time becomes UTC with milliseconds", roundTrip<Bookmark>,
         R"({"id":"b1","reference":)" + ref + R"(,"createdAt":"2025-03-01T10:15:30+02:00","note":null})",
         R"({"id":"b1","reference":)" + ref + R"(,"createdAt":"2025-03-01T08:15:30.000Z","note":null})"},

        {"underline", roundTrip<Underline>,
         R"({"id":"u1","reference":)" + ref + R"(,"color":"pink","createdAt":")" + t3 + R"("})", ""},
        {"unknown colour is written back as yellow", roundTrip<Underline>,
         R"({"id":"u1","reference":)" + ref + R"(,"color":"Pink","createdAt":")" + t1 + R"("})",
         R"({"id":"u1","reference":)" + ref + R"(,"color":"yellow","createdAt":")" + t1 + R"("})"},

        {"memo", roundTrip<VerseMemo>,
         R"({"id":"m1","reference":)" + ref + R"(,"content":" text ","createdAt":")" + t1 +
             R"(","updatedAt":")" + t2 + R"("})",
         ""},

        {"reading mark", roundTrip<ReadingMark>,
         R"({"bookId":"gen","chapter":1,"read":false,"updatedAt":")" + t2 + R"("})", ""},
        {"reading mark without read is read", roundTrip<ReadingMark>,
         R"({"bookId":"gen","chapter":1,"read":null,"updatedAt":")" + t1 + R"("})",
         R"({"bookId":"gen","chapter":1,"read":true,"updatedAt":")" + t1 + R"("})"},

        {"deletion record", roundTrip<DeletionRecord>,
         R"({"collection":"memos","itemId":"x","deletedAt":")" + t3 + R"("})", ""},

        {"profile linked", roundTrip<UserProfile>,
         R"({"id":"p1","name":"Ann","avatarColor":"#4CAF50","createdAt":")" + t1 + R"(","lastUsedAt":")" + t2 +
             R"(","linkedAccountId":"uid","linkedAccountEmail":"a@b.c","linkedAt":")" + t3 + R"("})",
         ""},
        {"profile without link writes nulls", roundTrip<UserProfile>,
         R"({"id":"p1","name":"Ann","createdAt":")" + t1 + R"(","lastUsedAt":")" + t1 + R"("})",
         R"({"id":"p1","name":"Ann","avatarColor":null,"createdAt":")" + t1 + R"(","lastUsedAt":")" + t1 +
             R"(","linkedAccountId":null,"linkedAccountEmail":null,"linkedAt":null})"},

        {"empty profile data", roundTrip<ProfileData>, "{}",
         R"({"bookmarks":[],"underlines":[],"memos":[],"notes":[],"deletedItems":[],"readingMarks":[],)"
         R"("lastPosition":null,"fontSize":18.0})"},
        {"profile data: integer font size, null lists", roundTrip<ProfileData>,
         R"({"bookmarks":null,"lastPosition":null,"fontSize":20})",
         R"({"bookmarks":[],"underlines":[],"memos":[],"notes":[],"deletedItems":[],"readingMarks":[],)"
         R"("lastPosition":null,"fontSize":20.0})"},
    };
    for (const RoundTripCase &c : cases) {
        SCOPED_TRACE(c.what);
        // The expected text is what writing the parsed record yields, compared as strings, so key
        // order and number form count.
        EXPECT_EQ(c.run(c.in), c.out.empty() ? c.in : c.out);
    }
}

TEST(UserRecords, RejectMissingKeysAndWrongTypes)
{
    const std::string mark = R"("updatedAt":")" + t1 + R"(")";
    // Every case here must throw JsonTypeError; chapter 4294967297 is 2^32 + 1, one past the
    // 32-bit range, and 1.0 is rejected though it equals an integer.
    const RejectCase cases[] = {
        {"chapter as text", parseOnly<VerseReference>, R"({"bookId":"gen","chapter":"1","verse":"3"})"},
        {"chapter as 1.5", parseOnly<VerseReference>, R"({"bookId":"gen","chapter":1.5,"verse":"3"})"},
        {"chapter as 1.0", parseOnly<VerseReference>, R"({"bookId":"gen","chapter":1.0,"verse":"3"})"},
        {"chapter beyond 32 bits", parseOnly<VerseReference>, R"({"bookId":"gen","chapter":4294967297,"verse":"3"})"},
        {"verse as number", parseOnly<VerseReference>, R"({"bookId":"gen","chapter":1,"verse":3})"},
        {"reference not an object", parseOnly<Bookmark>, R"({"id":"b","reference":[],"createdAt":")" + t1 + R"("})"},
        {"bookmark without time", parseOnly<Bookmark>, R"({"id":"b","reference":)" + ref + "}"},
        {"note as number", parseOnly<Bookmark>,
         R"({"id":"b","reference":)" + ref + R"(,"createdAt":")" + t1 + R"(","note":1})"},
        {"colour missing", parseOnly<Underline>, R"({"id":"u","reference":)" + ref + R"(,"createdAt":")" + t1 + R"("})"},
        {"memo content null", parseOnly<VerseMemo>,
         R"({"id":"m","reference":)" + ref + R"(,"content":null,"createdAt":")" + t1 + R"(","updatedAt":")" + t1 + R"("})"},
        {"read as 1", parseOnly<ReadingMark>, R"({"bookId":"gen","chapter":1,"read":1,)" + mark + "}"},
        {"offset as text", parseOnly<ReadingPosition>,
         R"({"bookId":"gen","chapter":1,"scrollOffset":"0","timestamp":")" + t1 + R"("})"},
        {"linkedAt as number", parseOnly<UserProfile>,
         R"({"id":"p","name":"A","createdAt":")" + t1 + R"(","lastUsedAt":")" + t1 + R"(","linkedAt":5})"},
        {"list item not an object", parseOnly<ProfileData>, R"({"bookmarks":[1]})"},
        {"list not an array", parseOnly<ProfileData>, R"({"readingMarks":{}})"},
        {"font size as text", parseOnly<ProfileData>, R"({"fontSize":"18"})"},
        {"position not an object", parseOnly<ProfileData>, R"({"lastPosition":"gen"})"},
        {"data not an object", parseOnly<ProfileData>, "[]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.run(c.in), JsonTypeError);
    }
    // A time that does not parse throws TimestampFormatError instead, checked apart from the type
    // errors.
    try {
        parseOnly<DeletionRecord>(R"({"collection":"notes","itemId":"x","deletedAt":"yesterday"})");
        ADD_FAILURE() << "a bad time passed";
    } catch (const TimestampFormatError &e) {
        // The error carries the key of the bad field.
        EXPECT_EQ(e.key(), "deletedAt"); // named like a type error, so one catch serves both
    }
    // linkedAt as text that is not a time fails the same way, unlike linkedAt as a number, which
    // is a type error above.
    EXPECT_THROW(parseOnly<UserProfile>(R"({"id":"p","name":"A","createdAt":")" + t1 + R"(","lastUsedAt":")" + t1 +
                                        R"(","linkedAt":"soon"})"),
                 TimestampFormatError);
}

// Equality, id and hashing take book, chapter and verse together, so "16" and the bridged "16-17"
// are two keys and a repeated reference collapses.
TEST(UserRecords, ReferencesAreKeysByAllThreeFields)
{
    const VerseReference a{"1sa", 16, "16"};
    const VerseReference bridge{"1sa", 16, "16-17"};
    EXPECT_EQ(a.id(), "1sa:16:16");
    EXPECT_NE(a, bridge);
    const QSet<VerseReference> qset{a, bridge, VerseReference{"1sa", 16, "16"}};
    // The same reference hashes for both Qt's and the standard set, so each holds the three
    // entries as two.
    const std::unordered_set<VerseReference> stdset{a, bridge, VerseReference{"1sa", 16, "16"}};
    EXPECT_EQ(qset.size(), 2);
    EXPECT_EQ(stdset.size(), 2u);
    EXPECT_TRUE(qset.contains(VerseReference{"1sa", 16, "16-17"}));
    // A reading mark's id is book and chapter only, whatever its read flag or time.
    EXPECT_EQ(ReadingMark({"gen", 1, true, {}}).id(), "gen:1");
}

TEST(UserRecords, HighlightColorNames)
{
    for (const char *name : {"yellow", "green", "blue", "pink", "orange"})
        EXPECT_EQ(highlightColorName(highlightColorFromName(name)), name);
    // The colours map to integers in this order, orange being the fifth, at 4.
    EXPECT_EQ(int(highlightColorFromName("orange")), 4);
    // Any other name, the empty one or one with another case or a leading space included, reads as
    // yellow.
    for (const char *other : {"", "Green", " blue", "red"})
        EXPECT_EQ(highlightColorFromName(other), HighlightColor::yellow) << other;
}

TEST(UserRecords, BuildersFillIdsAndTimes)
{
    const Timestamp before = Timestamp::now();
    const Bookmark b = Bookmark::create({"gen", 1, "1"});
    const Underline u = Underline::create({"gen", 1, "1"}, HighlightColor::blue);
    const UserProfile p = UserProfile::create("Ann");
    const ReadingPosition pos = ReadingPosition::create("gen", 2);
    // Ids must be lower-case version-4 UUIDs; the two builders must not give the same id.
    const QRegularExpression uuid4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    for (const QString &id : {b.id, u.id, p.id})
        EXPECT_TRUE(uuid4.match(id).hasMatch()) << id.toStdString();
    EXPECT_NE(b.id, u.id);
    for (const Timestamp &t : {b.createdAt, u.createdAt, p.createdAt, p.lastUsedAt, pos.timestamp}) {
        // Built times are local, not UTC, and no earlier than the moment taken before building.
        EXPECT_FALSE(t.isUtc());
        EXPECT_FALSE(t.isBefore(before));
    }
    EXPECT_EQ(p.createdAt, p.lastUsedAt);
    // A builder leaves every optional field empty when it is not given.
    EXPECT_FALSE(b.note || p.avatarColor || p.linkedAt || pos.verse);
    EXPECT_EQ(pos.scrollOffset, 0.0);

    const Timestamp at = Timestamp::parse(QString::fromStdString(t2));
    // Given values override the generated id and the current time.
    const Bookmark given = Bookmark::create({"gen", 1, "1"}, QString("n"), QString("id-1"), at);
    EXPECT_EQ(given.id, "id-1");
    EXPECT_EQ(given.createdAt, at);
    EXPECT_EQ(*given.note, "n");
    // The profile builder takes its options by designated fields; fields not named stay empty, as
    // the account id shows.
    const UserProfile linked = UserProfile::create("Bo", QString("#4CAF50"), {.id = "p9", .linkedAt = at});
    EXPECT_EQ(linked.id, "p9");
    EXPECT_EQ(linked.linkedAt, at);
    EXPECT_FALSE(linked.linkedAccountId);
}

TEST(UserRecords, CopyWithReplacesOnlyWhatIsGiven)
{
    const Timestamp at = Timestamp::parse(QString::fromStdString(t1));
    // The fields go in declaration order: bookmarks, underlines, memos, notes, deletions, reading
    // marks, position, font size.
    const ProfileData data{{Bookmark::create({"gen", 1, "1"})}, {}, {{"m", {"gen", 1, "1"}, "x", at, at}}, {}, {},
                           {}, ReadingPosition::create("gen", 1), 18};
    const ProfileData changed = data.copyWith({.fontSize = 22});
    EXPECT_EQ(changed.fontSize, 22);
    EXPECT_EQ(changed.bookmarks, data.bookmarks);
    EXPECT_EQ(changed.memos, data.memos);
    EXPECT_EQ(changed.lastPosition, data.lastPosition);
    // No way to clear a position: none keeps it.
    EXPECT_EQ(data.copyWith({.bookmarks = QList<Bookmark>{}, .lastPosition = std::nullopt}).lastPosition,
              data.lastPosition);
    EXPECT_TRUE(data.copyWith({.bookmarks = QList<Bookmark>{}}).bookmarks.isEmpty());

    const UserProfile p = UserProfile::create("Ann", QString("#111111"));
    // Only the link fields change; the id, name and colour carry over.
    const UserProfile linked = p.copyWith({.linkedAccountId = "uid", .linkedAccountEmail = "a@b.c", .linkedAt = at});
    EXPECT_EQ(linked.id, p.id);
    EXPECT_EQ(linked.avatarColor, p.avatarColor);
    EXPECT_EQ(linked.name, "Ann");
    EXPECT_EQ(*linked.linkedAccountId, "uid");
    const UserProfile renamed = linked.copyWith({.name = "Bo"});
    EXPECT_EQ(renamed.name, "Bo");
    // Renaming keeps the link fields that were set before.
    EXPECT_EQ(renamed.linkedAt, at); // a link is kept
}

// The whole profile, every kind of item, written and read back.
TEST(UserRecords, FullProfileDataSurvivesARoundTrip)
{
    const Timestamp local = Timestamp::parse(QString::fromStdString(t2));
    const Timestamp utc = Timestamp::parse(QString::fromStdString(t3));
    const VerseReference r{"jhn", 3, "16"};
    // One stroke with points carrying a pressure each, against a pad whose only stroke is
    // default-built.
    Handwriting ink{{InkStroke{0xFF112233, 3.0, "stylus", {{0.1, 0.2, 0.7}, {0.25, 0.5, 0.5}}}}, "page"};
    Handwriting pad{{InkStroke{}}, "pad"};
    ProfileData data;
    data.bookmarks = {Bookmark::create(r, QString("note"), std::nullopt, local), Bookmark::create(r)};
    data.underlines = {Underline::create(r, HighlightColor::orange, std::nullopt, utc)};
    data.memos = {{"m1", r, "memo\ntext", local, utc}};
    data.notes = {Note::create("Title\nbody", "Title",
                               {.linkedVerses = QList<VerseReference>{r, {"1sa", 16, "16-17"}},
                                .spans = {{0, 5, true, 0xFFFF0000, std::nullopt}, {6, 8, false, std::nullopt, 14.0}},
                                .ink = ink,
                                .photos = {{"1700000000000000", 0.1, 0.3, 0.5, 0.25, "aGk="}},
                                .createdAt = local}),
                  Note::create("plain", "plain", {.ink = pad}), Note::create("", "")};
    data.deletedItems = {{"notes", "n0", local}, {"memos", "m0", utc}};
    data.readingMarks = {{"gen", 1, true, local}, {"gen", 2, false, utc}};
    data.lastPosition = ReadingPosition::create("jhn", 3, QString("16"), 88.25);
    data.fontSize = 24;

    // Written out, parsed as a library document and read back, every field must come back equal.
    const ProfileData back = ProfileData::fromJson(json::parse(json::dump(data.toJson())));
    EXPECT_EQ(back, data);
    // A second write gives the same text, so reading loses nothing that writing puts out.
    EXPECT_EQ(json::dump(back.toJson()), json::dump(data.toJson()));
}
