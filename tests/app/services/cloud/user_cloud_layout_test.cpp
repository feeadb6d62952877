// The users/{uid} layout: what a push writes for each record, and what a pull reads back.

#include "app/services/cloud/cloud_snapshot_reader.h"
#include "app/services/cloud/push_batches.h"
#include "app/services/cloud/push_steps.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::FakeCloudStore;
using ostrel::test::LogCapture;
using ostrel::test::ManualClock;
using ostrel::test::runTask;

namespace {

// Checks the users/{uid} cloud layout in both directions. buildPushSteps turns ProfileData into
// PushSteps whose CloudWrites carry a path, a kind and CloudValue fields. planPushBatches and
// FakeCloudStore::commit then store those writes, and readCloudSnapshot turns CloudCollections of
// listed documents back into records. The tests fix which paths and fields a push writes and in
// what order, and how deletions and later edits interact. They also check that a push read back
// yields the same data, and how a pull treats wrong types, missing fields, odd times and bad
// deletion records, skipping what it cannot read while reading the rest.
Timestamp at(const char *text)
{
    return Timestamp::parse(QString::fromLatin1(text));
}

// One verse reference and the map form the push writes for it; the tests compare against both.
const VerseReference kPsalm{"psa", 23, "1"};
const CloudValue::Map kPsalmMap{{"bookId", "psa"}, {"chapter", 23}, {"verse", "1"}};

// Fills every optional note field so a round trip checks all of them: two strokes (one without
// points), a coloured span, a photo, a linked verse, and times with fractional seconds.
Note noteWithEverything()
{
    Handwriting ink;
    ink.strokes = {InkStroke{0xFF112233, 3.0, "stylus", {{0.1, 0.2, 0.7}, {0.3, 0.4, 0.5}}},
                   InkStroke{0xFF445566, 2.5, "finger", {}}};
    Note note = Note::create("Psalm 23\nThe Lord", "Psalm 23",
                             {.id = "n1",
                              .linkedVerses = QList<VerseReference>{kPsalm},
                              .spans = {NoteSpan{0, 8, true, qint64(0xFFE91E63), std::nullopt}},
                              .ink = ink,
                              .photos = {NotePhoto{"1714550000000000", 0.1, 0.2, 0.5, 0.4, "iVBORw0K"}},
                              .createdAt = at("2024-05-01T09:00:00.000001"),
                              .updatedAt = at("2024-05-02T10:00:00.5")});
    return note;
}

// One record of each kind, plus a reading position and a font size. The deletion targets b0, a
// bookmark that is not in the bookmark list.
ProfileData profileWithOneOfEach()
{
    ProfileData data;
    data.bookmarks = {Bookmark::create(kPsalm, std::nullopt, "b1", at("2024-05-01T08:00:00"))};
    data.underlines = {Underline::create(kPsalm, HighlightColor::pink, "u1", at("2024-05-01T08:01:00"))};
    data.memos = {VerseMemo{"m1", kPsalm, "old memo", at("2024-04-01T08:00:00"), at("2024-04-02T08:00:00")}};
    data.notes = {noteWithEverything(),
                  Note::create("plain", "Plain", {.id = "n2", .createdAt = at("2024-05-03T08:00:00"),
                                                  .updatedAt = at("2024-05-03T08:00:00")})};
    data.readingMarks = {ReadingMark{"gen", 1, false, at("2024-05-01T07:00:00")}};
    data.deletedItems = {DeletionRecord{"bookmarks", "b0", at("2024-05-01T06:00:00")}};
    data.lastPosition = ReadingPosition::create("psa", 23, "4", 120.5, at("2024-05-01T09:30:00"));
    data.fontSize = 20;
    return data;
}

// Reports a failure when the step has anything other than one write, and still returns the first
// write.
const CloudWrite &onlyWrite(const PushStep &step)
{
    EXPECT_EQ(step.writes.size(), 1);
    return step.writes.first();
}

CloudDocument document(const QString &path, CloudValue::Map fields)
{
    return CloudDocument{path, std::move(fields)};
}

} // namespace

TEST(CloudLayout, PushWritesEachRecordAsItsDocument)
{
    const QList<PushStep> steps = buildPushSteps("u1", profileWithOneOfEach());

    QStringList paths;
    for (const PushStep &step : steps) {
        for (const CloudWrite &write : step.writes)
            paths << write.path;
    }
    // Push order: bookmarks, underlines, memos, notes, then reading marks keyed bookId:chapter.
    // After those come each deletion, as the item's delete plus its record, then the reading
    // position and settings.
    EXPECT_EQ(paths, (QStringList{"users/u1/bookmarks/b1", "users/u1/underlines/u1", "users/u1/memos/m1",
                                  "users/u1/notes/n1", "users/u1/notes/n2", "users/u1/readingMarks/gen:1",
                                  "users/u1/bookmarks/b0", "users/u1/deletions/bookmarks_b0",
                                  "users/u1/readingPosition/current", "users/u1/settings/preferences"}));
    // Only users/u1/bookmarks/b0 ends with "/b0". The record users/u1/deletions/bookmarks_b0 ends
    // with "_b0" and, like every other write, is a mergeSet.
    for (const PushStep &step : steps) {
        for (const CloudWrite &write : step.writes)
            EXPECT_EQ(write.kind, write.path.endsWith("/b0") ? CloudWrite::Kind::remove : CloudWrite::Kind::mergeSet)
                << qPrintable(write.path);
    }

    // serverTimestamp() compares by value, so the expected maps can hold it where the push asks
    // the server for the time.
    const CloudValue server = CloudValue::serverTimestamp();
    // A bookmark with no note still writes note as null, and writes its reference in map form.
    EXPECT_EQ(onlyWrite(steps[0]).fields, (CloudValue::Map{{"reference", kPsalmMap},
                                                           {"note", nullptr},
                                                           {"createdAt", at("2024-05-01T08:00:00")},
                                                           {"syncedAt", server}}));
    // The underline colour travels as its name.
    EXPECT_EQ(onlyWrite(steps[1]).fields.value("color"), CloudValue("pink"));
    EXPECT_EQ(onlyWrite(steps[2]).fields, (CloudValue::Map{{"reference", kPsalmMap},
                                                           {"content", "old memo"},
                                                           {"createdAt", at("2024-04-01T08:00:00")},
                                                           {"updatedAt", at("2024-04-02T08:00:00")},
                                                           {"syncedAt", server}}));

    // Ink points travel as maps; colours as 64-bit integers; spans and photos as their local JSON.
    const CloudValue::Map point1{{"x", 0.1}, {"y", 0.2}, {"pressure", 0.7}};
    const CloudValue::Map point2{{"x", 0.3}, {"y", 0.4}, {"pressure", 0.5}};
    const CloudValue::Map note = onlyWrite(steps[3]).fields;
    // The stroke without points still writes an empty points array, and the ink map carries its
    // space as "page".
    EXPECT_EQ(note.value("ink"),
              CloudValue(CloudValue::Map{
                  {"strokes",
                   CloudValue::Array{
                       CloudValue::Map{{"colorValue", qint64(0xFF112233)}, {"width", 3.0}, {"pointer", "stylus"},
                                       {"points", CloudValue::Array{point1, point2}}},
                       CloudValue::Map{{"colorValue", qint64(0xFF445566)}, {"width", 2.5}, {"pointer", "finger"},
                                       {"points", CloudValue::Array{}}}}},
                  {"space", "page"}}));
    EXPECT_EQ(note.value("spans"), CloudValue(CloudValue::Array{CloudValue::Map{
                                       {"start", 0}, {"end", 8}, {"underline", true}, {"colorValue", qint64(0xFFE91E63)}}}));
    EXPECT_EQ(note.value("photos"),
              CloudValue(CloudValue::Array{CloudValue::Map{{"id", "1714550000000000"}, {"x", 0.1}, {"y", 0.2},
                                                           {"width", 0.5}, {"height", 0.4}, {"dataBase64", "iVBORw0K"}}}));
    EXPECT_EQ(note.value("linkedVerses"), CloudValue(CloudValue::Array{kPsalmMap}));
    // Fractional seconds survive: updatedAt keeps its .5.
    EXPECT_EQ(note.value("updatedAt"), CloudValue(at("2024-05-02T10:00:00.5")));

    // A note without ink, links or photos still writes all three, empty.
    const CloudValue::Map plain = onlyWrite(steps[4]).fields;
    // With no ink, the note writes a map holding only an empty strokes array, with no space key.
    EXPECT_EQ(plain.value("ink"), CloudValue(CloudValue::Map{{"strokes", CloudValue::Array{}}}));
    EXPECT_EQ(plain.value("linkedVerses"), CloudValue(CloudValue::Array{}));
    EXPECT_EQ(plain.value("photos"), CloudValue(CloudValue::Array{}));

    // The mark's id gen:1 appears only in the path; its fields hold bookId and chapter separately.
    EXPECT_EQ(onlyWrite(steps[5]).fields, (CloudValue::Map{{"bookId", "gen"},
                                                           {"chapter", 1},
                                                           {"read", false},
                                                           {"updatedAt", at("2024-05-01T07:00:00")}}));
    // The deletion: the item's delete and the record's set, one step.
    ASSERT_EQ(steps[6].writes.size(), 2);
    // Only the record's set carries fields; the first write is the bookmark's remove.
    EXPECT_EQ(steps[6].writes[1].fields, (CloudValue::Map{{"collection", "bookmarks"},
                                                          {"itemId", "b0"},
                                                          {"deletedAt", at("2024-05-01T06:00:00")}}));
    EXPECT_EQ(onlyWrite(steps[7]).fields, (CloudValue::Map{{"bookId", "psa"},
                                                           {"chapter", 23},
                                                           {"verse", "4"},
                                                           {"scrollOffset", 120.5},
                                                           {"timestamp", at("2024-05-01T09:30:00")},
                                                           {"syncedAt", server}}));
    // The integer font size 20 is written as the double 20.0. The settings document holds nothing
    // but fontSize and syncedAt.
    EXPECT_EQ(onlyWrite(steps[8]).fields, (CloudValue::Map{{"fontSize", 20.0}, {"syncedAt", server}}));
}

TEST(CloudLayout, PushLeavesOutCoveredItemsAndKeepsEditsMadeAfterADeletion)
{
    ProfileData data;
    const Timestamp deleted = at("2024-05-01T12:00:00");
    // same-time was created at the deletion time and recreated one microsecond after it; the notes
    // differ the same way in updatedAt.
    data.bookmarks = {Bookmark::create(kPsalm, std::nullopt, "same-time", deleted),
                      Bookmark::create(kPsalm, std::nullopt, "recreated", deleted.addMicros(1))};
    data.notes = {Note::create("", "edited later", {.id = "n-later", .createdAt = deleted, .updatedAt = deleted.addMicros(1)}),
                  Note::create("", "older", {.id = "n-older", .createdAt = deleted, .updatedAt = deleted})};
    // All four items have a deletion record at the same time.
    data.deletedItems = {DeletionRecord{"bookmarks", "same-time", deleted}, DeletionRecord{"bookmarks", "recreated", deleted},
                         DeletionRecord{"notes", "n-later", deleted}, DeletionRecord{"notes", "n-older", deleted}};

    QStringList written;
    for (const PushStep &step : buildPushSteps("u1", data)) {
        QStringList parts;
        for (const CloudWrite &write : step.writes)
            parts << (write.kind == CloudWrite::Kind::remove ? "delete " : "set ") + write.path.section('/', 2);
        written << parts.join(" + ");
    }
    // Kept items come first. Then, for each record, an item not newer than its deletion is removed
    // along with the record, while a newer one (recreated, n-later) gets only the record. A tie,
    // as for same-time and n-older, goes to the deletion, and settings/preferences comes last.
    EXPECT_EQ(written, (QStringList{
                           "set bookmarks/recreated",
                           "set notes/n-later",
                           "delete bookmarks/same-time + set deletions/bookmarks_same-time",
                           // Edited after its deletion: other devices must get the edit, not lose the item.
                           "set deletions/bookmarks_recreated",
                           "set deletions/notes_n-later",
                           "delete notes/n-older + set deletions/notes_n-older",
                           "set settings/preferences",
                       }));
}

TEST(CloudLayout, WhatAPushWritesAPullReadsBackUnchanged)
{
    ManualClock clock;
    FakeCloudStore store;
    const ProfileData data = profileWithOneOfEach();
    // Every batch is committed to the fake store in plan order, as a push would commit them.
    for (const CloudWriteBatch &batch : planPushBatches(buildPushSteps("u1", data)))
        runTask(store.commit(batch));

    CloudCollections pulled;
    // Lists each of the six collections into CloudCollections. The reading position and settings
    // are not pulled, so the comparisons below cover only these lists.
    for (auto [list, name] : {std::pair{&pulled.bookmarks, "bookmarks"}, {&pulled.underlines, "underlines"},
                              {&pulled.memos, "memos"}, {&pulled.notes, "notes"}, {&pulled.deletions, "deletions"},
                              {&pulled.readingMarks, "readingMarks"}})
        *list = runTask(store.listDocuments(QString("users/u1/") + name, Deadline::never()));
    const CloudSnapshot snapshot = readCloudSnapshot(pulled);

    EXPECT_EQ(snapshot.bookmarks, data.bookmarks);
    EXPECT_EQ(snapshot.underlines, data.underlines);
    EXPECT_EQ(snapshot.memos, data.memos);
    // A note that links no verses is written with an empty array, which reads back as such.
    QList<Note> notes = data.notes;
    // data.notes[1] was created without linked verses, and the read gives an empty list, so the
    // expectation is set to match.
    notes[1].linkedVerses = QList<VerseReference>{};
    EXPECT_EQ(snapshot.notes, notes);
    EXPECT_EQ(snapshot.deletions, data.deletedItems);
    EXPECT_EQ(snapshot.readingMarks, data.readingMarks);
}

TEST(CloudLayout, PullReadsReferencesColoursAndInkAsTheLayoutSays)
{
    LogCapture log;
    CloudCollections docs;
    // Four bookmarks: only ok has a full map reference. no-verse lacks verse, text-chapter has
    // chapter as text, and not-a-map is plain text.
    docs.bookmarks = {
        document("users/u1/bookmarks/ok", {{"reference", kPsalmMap}, {"note", "why"}}),
        document("users/u1/bookmarks/no-verse", {{"reference", CloudValue::Map{{"bookId", "psa"}, {"chapter", 23}}}}),
        document("users/u1/bookmarks/text-chapter",
                 {{"reference", CloudValue::Map{{"bookId", "psa"}, {"chapter", "23"}, {"verse", "1"}}}}),
        document("users/u1/bookmarks/not-a-map", {{"reference", "psa 23:1"}}),
    };
    docs.underlines = {
        document("users/u1/underlines/purple", {{"reference", kPsalmMap}, {"color", "purple"}}),
        document("users/u1/underlines/none", {{"reference", kPsalmMap}}),
        document("users/u1/underlines/green", {{"reference", kPsalmMap}, {"color", "green"}}),
    };
    const CloudValue::Map pointWithPressure{{"x", 0.1}, {"y", 0.2}, {"pressure", 0.9}};
    const CloudValue::Map pointNullPressure{{"x", 0.3}, {"y", 0.4}, {"pressure", nullptr}};
    // Three point shapes: a full map, a map with null pressure, and a bare [x, y] array.
    const CloudValue::Array points{pointWithPressure, pointNullPressure, CloudValue::Array{0.5, 0.6}};
    const CloudValue::Map ink{{"space", "page"}, {"strokes", CloudValue::Array{CloudValue::Map{{"points", points}}}}};
    // The linked verses mix a good map, a plain text and a map holding only bookId.
    const CloudValue::Array linked{kPsalmMap, "gen 1:1", CloudValue::Map{{"bookId", "gen"}}};
    docs.notes = {
        document("users/u1/notes/inked", {{"title", "T"}, {"ink", ink}, {"linkedVerses", linked}}),
        document("users/u1/notes/bare", {}),
        document("users/u1/notes/ink-not-a-map", {{"ink", "scribble"}, {"photos", CloudValue::Array{}}}),
    };
    const CloudSnapshot snapshot = readCloudSnapshot(docs);

    // Bookmarks without a readable reference are dropped, so only ok remains.
    ASSERT_EQ(snapshot.bookmarks.size(), 1);
    EXPECT_EQ(snapshot.bookmarks[0].id, "ok");
    EXPECT_EQ(snapshot.bookmarks[0].reference, kPsalm);
    EXPECT_EQ(snapshot.bookmarks[0].note, "why");
    // A map with a field of the wrong type or a missing one is logged; a text is simply no reference.
    EXPECT_EQ(log.lines().filter("Failed to parse reference: ").size(), 3) << qPrintable(log.lines().join('\n'));
    // The three logged failures are no-verse, text-chapter and the note's linked map holding only
    // bookId. not-a-map and the text "gen 1:1" log nothing.
    EXPECT_TRUE(log.contains("\"verse\" must be a text"));
    EXPECT_TRUE(log.contains("\"chapter\" must be an integer"));

    ASSERT_EQ(snapshot.underlines.size(), 3);
    // purple and a missing colour both read as yellow; green reads as itself.
    EXPECT_EQ(snapshot.underlines[0].color, HighlightColor::yellow);
    EXPECT_EQ(snapshot.underlines[1].color, HighlightColor::yellow);
    EXPECT_EQ(snapshot.underlines[2].color, HighlightColor::green);

    ASSERT_EQ(snapshot.notes.size(), 3);
    const Note &inked = snapshot.notes[0];
    ASSERT_TRUE(inked.ink.has_value());
    EXPECT_EQ(inked.ink->space, "page");
    ASSERT_EQ(inked.ink->strokes.size(), 1);
    // A null pressure becomes 0.5, and the bare array gives x 0.5 and y 0.6 with pressure 0.5.
    EXPECT_EQ(inked.ink->strokes[0].points,
              (QList<InkPoint>{{0.1, 0.2, 0.9}, {0.3, 0.4, 0.5}, {0.5, 0.6, 0.5}}));
    // Of the three links, only the full map survives.
    EXPECT_EQ(inked.linkedVerses, QList<VerseReference>{kPsalm});
    EXPECT_EQ(snapshot.notes[1].title, "");
    EXPECT_EQ(snapshot.notes[1].content, "");
    EXPECT_FALSE(snapshot.notes[1].ink.has_value());
    // An absent linkedVerses reads as no list at all, unlike the empty array in the round-trip
    // test.
    EXPECT_FALSE(snapshot.notes[1].linkedVerses.has_value());
    EXPECT_TRUE(snapshot.notes[1].photos.isEmpty());
    // A text where ink should be yields no ink, and the note is still read.
    EXPECT_FALSE(snapshot.notes[2].ink.has_value());
}

TEST(CloudLayout, TimesFollowTheTimeRule)
{
    ManualClock clock;
    // The fixed now is the time a pull falls back to.
    clock.setNow(at("2024-06-01T12:00:00Z"));
    const Timestamp now = clock.now();
    const Timestamp stamp = at("2024-05-01T09:30:00.123456Z");

    struct Case {
        const char *name;
        CloudValue createdAt;
        Timestamp expected;
    };
    // A database timestamp and ISO text both give the stamp; unparsable text, null and an integer
    // all fall back to now.
    const Case cases[] = {
        {"DatabaseTimestamp", stamp, stamp},
        {"IsoText", "2024-05-01T09:30:00.123456Z", stamp},
        {"UnparsableText", "yesterday", now},
        {"Null", nullptr, now},
        {"Integer", qint64(1714555800), now},
    };
    for (const Case &c : cases) {
        CloudCollections docs;
        docs.memos = {document("users/u1/memos/m", {{"reference", kPsalmMap}, {"createdAt", c.createdAt}})};
        const CloudSnapshot snapshot = readCloudSnapshot(docs);
        ASSERT_EQ(snapshot.memos.size(), 1) << c.name;
        EXPECT_TRUE(snapshot.memos[0].createdAt.isAtSameMomentAs(c.expected)) << c.name;
        EXPECT_FALSE(snapshot.memos[0].createdAt.isUtc()) << c.name << ": times are local in the app";
        // Without its own updatedAt a memo takes its createdAt.
        EXPECT_EQ(snapshot.memos[0].updatedAt, snapshot.memos[0].createdAt) << c.name;
    }
}

TEST(CloudLayout, BadDocumentsAreSkippedAndTheRestIsRead)
{
    LogCapture log;
    CloudCollections docs;
    // n1 and n5 are readable. n2 has a numeric title, n3 has a text span start, and n4 has a text
    // strokes field.
    docs.notes = {
        document("users/u1/notes/n1", {{"title", "first"}}),
        document("users/u1/notes/n2", {{"title", 42}}),
        document("users/u1/notes/n3", {{"spans", CloudValue::Array{CloudValue::Map{{"start", "zero"}}}}}),
        document("users/u1/notes/n4", {{"ink", CloudValue::Map{{"strokes", "many"}}}}),
        document("users/u1/notes/n5", {{"title", "last"}}),
    };
    // The bookmark's note is a number, so the only bookmark is skipped.
    docs.bookmarks = {document("users/u1/bookmarks/b1", {{"reference", kPsalmMap}, {"note", 7}})};
    // n9 is valid. x names the collection settings, y has an item id with path steps, z has no
    // item id, and w has a numeric collection.
    docs.deletions = {
        document("users/u1/deletions/notes_n9", {{"collection", "notes"}, {"itemId", "n9"}}),
        document("users/u1/deletions/x", {{"collection", "settings"}, {"itemId", "preferences"}}),
        document("users/u1/deletions/y", {{"collection", "notes"}, {"itemId", "../../admins/u1"}}),
        document("users/u1/deletions/z", {{"collection", "notes"}}),
        document("users/u1/deletions/w", {{"collection", 3}, {"itemId", "n1"}}),
    };
    // gen:1 lacks read, gen:2 has chapter 2.0, gen:3 has no bookId, and gen:4 has read as text.
    docs.readingMarks = {
        document("users/u1/readingMarks/gen:1", {{"bookId", "gen"}, {"chapter", 1}}),
        document("users/u1/readingMarks/gen:2", {{"bookId", "gen"}, {"chapter", 2.0}}),
        document("users/u1/readingMarks/gen:3", {{"chapter", 3}}),
        document("users/u1/readingMarks/gen:4", {{"bookId", "gen"}, {"chapter", 4}, {"read", "yes"}}),
    };
    const CloudSnapshot snapshot = readCloudSnapshot(docs);

    QStringList notes;
    for (const Note &note : snapshot.notes)
        notes << note.id;
    // Bad notes are skipped one by one, and the list keeps the good ones in their order.
    EXPECT_EQ(notes, (QStringList{"n1", "n5"}));
    EXPECT_TRUE(snapshot.bookmarks.isEmpty());
    // Wrong types get the skip message with the document path. gen:2 and gen:3 are also left out,
    // but their log lines are not checked.
    for (const char *path : {"notes/n2", "notes/n3", "notes/n4", "bookmarks/b1", "deletions/w", "readingMarks/gen:4"})
        EXPECT_TRUE(log.contains(QString("Skipped unreadable cloud document users/u1/") + path)) << path;

    ASSERT_EQ(snapshot.deletions.size(), 1);
    EXPECT_EQ(snapshot.deletions[0].itemId, "n9");
    // x and y are readable but ignored, each with its own message.
    EXPECT_TRUE(log.contains("Ignored cloud deletion record users/u1/deletions/x"));
    EXPECT_TRUE(log.contains("Ignored cloud deletion record users/u1/deletions/y"));
    EXPECT_FALSE(log.contains("deletions/z")) << "a record without its item id is simply not one";

    ASSERT_EQ(snapshot.readingMarks.size(), 1);
    EXPECT_EQ(snapshot.readingMarks[0].id(), "gen:1");
    // With no read field, the mark reads as read.
    EXPECT_TRUE(snapshot.readingMarks[0].read);
}
