// The fast reader of a profile's stored data against the careful one: the same text gives the
// same records, and the same faults the same errors.

#include "app/core/fast_json.h"
#include "app/core/json.h"
#include "app/models/profile_data.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using namespace ostrel;

namespace {

// The careful reader: the library's whole document, then the records.
ProfileData readCarefully(const QByteArray &text)
{
    const Json value = json::parse(text, "data");
    // A top-level array or scalar fails here, before fromJson runs; the "data not an object" case
    // checks that the fast reader fails the same way.
    json::requireObject(value, "data");
    return ProfileData::fromJson(value);
}

// A profile as a year of use leaves it, every kind of record and field in it.
ProfileData largeProfile()
{
    // A fixed seed makes the stroke points, and so the text, the same on every run, so a failure
    // can be reproduced.
    QRandomGenerator random(7);
    // Both time forms the app writes, local with microseconds and UTC with milliseconds, are
    // spread over the record kinds.
    const Timestamp local = Timestamp::parse("2025-03-01T08:15:30.123456");
    const Timestamp utc = Timestamp::parse("2025-03-01T08:15:30.123Z");
    ProfileData data;
    for (int i = 0; i < 1000; ++i) {
        // Every seventh index gets a bridged label: i = 7 gives chapter 1, verse "8-9", while i =
        // 8 gives verse "9".
        const VerseReference ref{"psa", 1 + i / 20, i % 7 == 0 ? QString("%1-%2").arg(i % 20 + 1).arg(i % 20 + 2)
                                                               : QString::number(1 + i % 20)};
        // Every third bookmark has a note mixing non-Latin text with an escaped quote; odd indices
        // take the local time, even ones UTC.
        data.bookmarks.append(Bookmark::create(ref, i % 3 ? std::nullopt : std::optional<QString>("Норван \"q\" 가"),
                                               std::nullopt, i % 2 ? local : utc));
        // The index modulo 5 runs through all five colours.
        data.underlines.append(Underline::create(ref, HighlightColor(i % 5)));
        data.readingMarks.append(ReadingMark{"gen", i + 1, i % 4 != 0, local});
        data.deletedItems.append(DeletionRecord{"bookmarks", QString("b%1").arg(i), utc});
    }
    // A newline, a tab and a control character in the memo have to be escaped on writing and
    // restored on reading.
    data.memos = {{"m1", {"jhn", 3, "16"}, "memo\ntext\t\x01", local, utc}};
    // 60 notes; the 40 with n not divisible by 3 carry ink of 10 strokes by 40 points, 16,000
    // points in all.
    for (int n = 0; n < 60; ++n) {
        Handwriting ink{{}, n % 5 ? "page" : "pad"};
        for (int s = 0; s < 10; ++s) {
            InkStroke stroke{0xFF000000 + n * 1000 + s, 1.5 + s, s % 2 ? "stylus" : "mouse", {}};
            for (int p = 0; p < 40; ++p)
                stroke.points.append(InkPoint{random.generateDouble(), random.generateDouble() * 1.4,
                                              p % 9 ? random.generateDouble() : 1.0});
            ink.strokes.append(stroke);
        }
        // Long content: a numbered line, 300 Cyrillic letters and a character given as raw UTF-8
        // bytes.
        Note note = Note::create(QString("Note %1\n").arg(n) + QString(300, u'ж') + QString::fromUtf8("\xF0\x9F\x93\x96"),
                                 QString("Note %1").arg(n),
                                 {.linkedVerses = n % 2 ? std::optional<QList<VerseReference>>()
                                                        : QList<VerseReference>{{"gen", 1, "1"}, {"1sa", 16, "16-17"}},
                                  .spans = {{0, 5, true, 0xFFFF0000, std::nullopt}, {6, 8, false, std::nullopt, 14.0}},
                                  .ink = n % 3 ? std::optional<Handwriting>(ink) : std::nullopt,
                                  .createdAt = local});
        // Every fourth note has one photo whose 5000-character payload is the longest string in
        // the profile.
        if (n % 4 == 0)
            note.photos = {{QString::number(1700000000000000LL + n), 0.1, 0.3, 0.5, 0.25, QString(5000, u'Q')}};
        data.notes.append(note);
    }
    data.lastPosition = ReadingPosition::create("psa", 119, QString("105"), 2048.75);
    data.fontSize = 22;
    return data;
}

// Stops at the first unequal element and names the list and index, instead of printing two whole
// profiles; an ASSERT here leaves only this helper, so the caller goes on to the next list.
template <class T>
void expectSameList(const QList<T> &careful, const QList<T> &fast, const char *what)
{
    ASSERT_EQ(careful.size(), fast.size()) << what;
    for (qsizetype i = 0; i < careful.size(); ++i)
        ASSERT_TRUE(careful[i] == fast[i]) << what << " #" << i;
}

} // namespace

TEST(ProfileDataReader, ReadsALargeProfileRecordForRecordAsTheCarefulReader)
{
    const ProfileData data = largeProfile();
    // Texts as the app writes them, and as hands or older versions might have: other key order,
    // integers for floating fields, absent and null optional keys, spaces.
    Json reordered = data.toJson();
    // An integer where the writer puts a floating value.
    reordered["fontSize"] = 22;
    // Note 1 is odd and has no links, so removing the key tests an absent key beside the written
    // one.
    reordered["notes"][1].erase("linkedVerses");
    // Note 2 has no photos; null must read as an empty list in both readers.
    reordered["notes"][2]["photos"] = nullptr;
    // An unknown key that both readers must pass over.
    reordered["bookmarks"][0]["extra"] = {{"kept", true}};
    Json reversed = Json::object();
    // Only the top-level keys are copied in reverse; the records inside keep their own order.
    for (auto it = reordered.rbegin(); it != reordered.rend(); ++it)
        reversed[it.key()] = it.value();
    const struct {
        const char *what;
        QByteArray text;
    } cases[] = {
        {"as written by the app", json::dump(data.toJson())},
        {"keys reversed, integers for numbers, keys left out", json::dump(reversed)},
        {"indented", QByteArray::fromStdString(reordered.dump(2))},
        {"empty object", "{}"},
        {"nulls for every list", R"({"bookmarks":null,"underlines":null,"notes":null,"lastPosition":null})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ProfileData careful = readCarefully(c.text);
        // The fast reader takes the text directly, with the same "data" label the careful one
        // uses.
        const ProfileData fast = ProfileData::parse(c.text, "data");
        expectSameList(careful.bookmarks, fast.bookmarks, "bookmarks");
        expectSameList(careful.underlines, fast.underlines, "underlines");
        expectSameList(careful.memos, fast.memos, "memos");
        expectSameList(careful.notes, fast.notes, "notes");
        expectSameList(careful.deletedItems, fast.deletedItems, "deletedItems");
        expectSameList(careful.readingMarks, fast.readingMarks, "readingMarks");
        // Field by field first so a failure names the field, then whole equality catches any field
        // not listed.
        EXPECT_EQ(careful.lastPosition, fast.lastPosition);
        EXPECT_EQ(careful.fontSize, fast.fontSize);
        EXPECT_EQ(careful, fast);
    }
}

// Each broken text goes through both readers; the error's dynamic type and message must match, and
// where neither throws the results must be equal.
TEST(ProfileDataReader, FailsWhereTheCarefulReaderFailsWithTheSameError)
{
    const std::string t = R"("2025-03-01T08:15:30.123")";
    const std::string ref = R"({"bookId":"gen","chapter":1,"verse":"3"})";
    // 4294967297 is 2^32 + 1, one past the 32-bit range; 1.0 must fail though its value is whole.
    const char *const cases[][2] = {
        {"chapter as 1.0", R"({"bookmarks":[{"id":"b","reference":{"bookId":"gen","chapter":1.0,"verse":"3"},"createdAt":"2025-03-01T08:15:30.123"}]})"},
        {"chapter beyond 32 bits", R"({"readingMarks":[{"bookId":"gen","chapter":4294967297,"updatedAt":"2025-03-01T08:15:30.123"}]})"},
        {"verse as a number", R"({"underlines":[{"id":"u","reference":{"bookId":"gen","chapter":1,"verse":3},"color":"blue","createdAt":"2025-03-01T08:15:30.123"}]})"},
        {"a point too short", R"({"notes":[{"id":"n","title":"","content":"","spans":[],"ink":{"strokes":[{"points":[[0.5]]}]},"createdAt":"2025-03-01T08:15:30.123","updatedAt":"2025-03-01T08:15:30.123"}]})"},
        {"a point's number as text", R"({"notes":[{"id":"n","title":"","content":"","ink":{"strokes":[{"points":[[0.5,"1"]]}]},"createdAt":"2025-03-01T08:15:30.123","updatedAt":"2025-03-01T08:15:30.123"}]})"},
        {"a bad time", R"({"deletedItems":[{"collection":"notes","itemId":"x","deletedAt":"yesterday"}]})"},
        {"list item not an object", R"({"bookmarks":[1]})"},
        {"list not an array", R"({"readingMarks":{}})"},
        {"font size as text", R"({"fontSize":"18"})"},
        {"data not an object", "[]"},
        {"cut off", R"({"bookmarks":[)"},
        {"not JSON", "bookmarks"},
        {"an integer beyond 64 bits", R"({"fontSize":123456789012345678901234567890})"},
        {"a colour beyond 64 bits", R"({"notes":[{"id":"n","title":"","content":"","spans":[{"colorValue":99999999999999999999}],"createdAt":"2025-03-01T08:15:30.123","updatedAt":"2025-03-01T08:15:30.123"}]})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        const QByteArray text(c[1]);
        // An empty type and message mean that reader did not throw.
        std::string carefulError, carefulType, fastError, fastType;
        std::optional<ProfileData> careful, fast;
        try {
            careful = readCarefully(text);
        } catch (const StoredDataError &e) {
            carefulError = e.what();
            // The dynamic type, so two different error classes with the same message still differ.
            carefulType = typeid(e).name();
        }
        try {
            fast = ProfileData::parse(text, "data");
        } catch (const StoredDataError &e) {
            fastError = e.what();
            fastType = typeid(e).name();
        }
        EXPECT_EQ(fastType, carefulType);
        EXPECT_EQ(fastError, carefulError);
        // When both threw, both are empty and compare equal; when one threw, the other's record
        // fails this.
        EXPECT_EQ(fast, careful);
    }
}
