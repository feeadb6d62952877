/*
 * Table-driven checks of mergeCloudIntoLocal, the function that folds a cloud snapshot into a
 * profile's local data. Each MergeCase holds the local lists, the cloud lists and the lists the
 * merge must return. localData turns the local lists into a ProfileData with a fixed reading
 * position and font size. The one parameterized test compares every list in order and checks that
 * position and font size come from the local side. It also checks that neither input is changed
 * and that merging the same cloud data a second time returns the first result unchanged.
 */
#include "app/services/cloud/cloud_merge.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// Every bookmark, underline and memo in the cases points at this one verse, so the cases differ
// only in ids and times.
const VerseReference gen1_1{"gen", 1, "1"};
// Microseconds of one fixed instant; every fixture time is an offset from it, so only the order of
// the times matters.
const qint64 kBase = Timestamp::parse("2024-05-01T12:00:00Z").microsSinceEpoch();

// Times in whole seconds after a fixed local moment; utc() marks the cloud's own copies.
Timestamp t(int seconds)
{
    // Example: t(5) is kBase + 5,000,000 microseconds, five seconds after the base instant.
    return Timestamp::fromMicros(kBase + qint64(seconds) * 1000000);
}
Timestamp utc(int seconds)
{
    // Same instant as t(seconds), expressed in UTC; the EqualDeletions case shows the merge
    // treating t(5) and utc(5) as a tie.
    return t(seconds).toUtc();
}

Note note(const QString &id, int updated, const QString &content = {})
{
    // createdAt is always t(0), so a note's merge and deletion judgments rest on updatedAt alone;
    // the id is also passed as the second argument of Note::create.
    return Note::create(content, id, {.id = id, .createdAt = t(0), .updatedAt = t(updated)});
}
Bookmark bookmark(const QString &id, int created)
{
    // A bookmark carries only a creation time, and that time is what a deletion record is compared
    // against.
    return Bookmark::create(gen1_1, std::nullopt, id, t(created));
}
Underline underline(const QString &id, int created)
{
    return Underline::create(gen1_1, HighlightColor::green, id, t(created));
}
VerseMemo memo(const QString &id, int created, int updated)
{
    // Separate creation and update times let EachCollectionByItsOwnTime show that memos are judged
    // by the update: created 1, updated 9, deleted at 5, so the memo stays.
    return VerseMemo{id, gen1_1, "memo " + id, t(created), t(updated)};
}
DeletionRecord deletion(const QString &collection, const QString &id, Timestamp at)
{
    return DeletionRecord{collection, id, at};
}
ReadingMark mark(int chapter, bool read, Timestamp at)
{
    // Reading marks are matched by book and chapter, not by an id, and carry the time they were
    // set.
    return ReadingMark{"gen", chapter, read, at};
}

// Copies the case's local lists into a profile; snapshot deletions become deletedItems, the field
// name the merge reads on the local side.
ProfileData localData(CloudSnapshot lists)
{
    ProfileData data;
    data.bookmarks = lists.bookmarks;
    data.underlines = lists.underlines;
    data.memos = lists.memos;
    data.notes = lists.notes;
    data.deletedItems = lists.deletions;
    data.readingMarks = lists.readingMarks;
    // Fixed position and font size that the cloud side never carries, so the test can check that
    // the merge keeps the local values.
    data.lastPosition = ReadingPosition{"exo", 3, "4", 120.5, t(1)};
    data.fontSize = 22;
    return data;
}

// One merge scenario; name becomes the gtest test-name suffix, so it must stay a valid identifier.
struct MergeCase {
    const char *name;
    CloudSnapshot local; // the local lists (deletions = deletedItems)
    CloudSnapshot cloud;
    // Expected order: local items keep their places, a winning cloud copy takes its local twin's
    // place, and cloud-only items follow in cloud order. Example: local a,b with cloud c,a gives
    // a(cloud),b,c.
    CloudSnapshot expected;
};

// A deletion record covers only an item of the same collection and id, and only when the item's
// time is not later than the record's. A note updated at 5 under a deletion at 5 is dropped, while
// one at 6 is kept or brought back. On equal times the cloud note wins, but the local deletion
// record and the local reading mark stay. A later cloud record or mark replaces the local one in
// place. A second local item with an id already seen replaces the first in the first item's place.
const MergeCase kCases[] = {
    {"EmptyCloudDropsLocalItemsCoveredByLocalDeletions",
     {.notes = {note("a", 5), note("b", 5), note("c", 6)}, .deletions = {deletion("notes", "b", t(5)), deletion("notes", "c", t(5))}},
     {},
     {.notes = {note("a", 5), note("c", 6)}, .deletions = {deletion("notes", "b", t(5)), deletion("notes", "c", t(5))}}},
    {"EmptyLocalTakesCloudItemsNotCovered",
     {},
     {.bookmarks = {bookmark("x", 4), bookmark("y", 4)}, .notes = {note("a", 5), note("b", 5)},
      .deletions = {deletion("notes", "a", utc(6))}},
     {.bookmarks = {bookmark("x", 4), bookmark("y", 4)}, .notes = {note("b", 5)}, .deletions = {deletion("notes", "a", utc(6))}}},
    {"NoteEditedAfterCloudDeletionStaysWithoutCloudCopy",
     {.notes = {note("a", 10, "edited")}},
     {.deletions = {deletion("notes", "a", utc(5))}},
     {.notes = {note("a", 10, "edited")}, .deletions = {deletion("notes", "a", utc(5))}}},
    // The cloud still holds the copy the other device deleted: the later edit survives.
    {"NoteEditedAfterDeletionSurvivesOlderCloudCopy",
     {.notes = {note("a", 10, "edited"), note("b", 1)}},
     {.notes = {note("b", 1), note("a", 3, "old")}, .deletions = {deletion("notes", "a", utc(5))}},
     {.notes = {note("a", 10, "edited"), note("b", 1)}, .deletions = {deletion("notes", "a", utc(5))}}},
    {"NoteEditedAfterDeletionSurvivesCloudCopyAsOldAsTheDeletion",
     {.notes = {note("a", 10, "edited")}},
     {.notes = {note("a", 5, "old")}, .deletions = {deletion("notes", "a", utc(5))}},
     {.notes = {note("a", 10, "edited")}, .deletions = {deletion("notes", "a", utc(5))}}},
    {"CloudCopyNewerThanTheDeletionComesBack",
     {.deletions = {deletion("notes", "a", t(5))}},
     {.notes = {note("a", 6, "rewritten")}},
     {.notes = {note("a", 6, "rewritten")}, .deletions = {deletion("notes", "a", t(5))}}},
    {"BothCopiesOlderThanTheDeletionAreGone",
     {.notes = {note("a", 3)}, .deletions = {deletion("notes", "a", t(5))}},
     {.notes = {note("a", 4)}},
     {.deletions = {deletion("notes", "a", t(5))}}},
    {"CloudBookmarkCreatedBeforeLocalDeletionIsDropped",
     {.deletions = {deletion("bookmarks", "x", t(5))}},
     {.bookmarks = {bookmark("x", 3)}},
     {.deletions = {deletion("bookmarks", "x", t(5))}}},
    {"DeletionOfAnotherCollectionCoversNothing",
     {.notes = {note("x", 1)}},
     {.bookmarks = {bookmark("x", 1)}, .deletions = {deletion("underlines", "x", utc(9))}},
     {.bookmarks = {bookmark("x", 1)}, .notes = {note("x", 1)}, .deletions = {deletion("underlines", "x", utc(9))}}},
    // Bookmarks and underlines are judged by creation, memos by their last change.
    {"EachCollectionByItsOwnTime",
     {.underlines = {underline("u", 4)}, .memos = {memo("m", 1, 9)}},
     {.deletions = {deletion("underlines", "u", utc(4)), deletion("memos", "m", utc(5))}},
     {.memos = {memo("m", 1, 9)}, .deletions = {deletion("underlines", "u", utc(4)), deletion("memos", "m", utc(5))}}},
    {"EqualTimesCloudNoteTakesTheLocalPlace",
     {.notes = {note("a", 5, "local"), note("b", 5)}},
     {.notes = {note("c", 5), note("a", 5, "cloud")}},
     {.notes = {note("a", 5, "cloud"), note("b", 5), note("c", 5)}}},
    {"LocalNoteNewerThanItsCloudCopyStays",
     {.notes = {note("a", 9, "local")}},
     {.notes = {note("a", 5, "cloud")}},
     {.notes = {note("a", 9, "local")}}},
    {"SecondLocalItemWithTheSameIdTakesTheFirstPlace",
     {.bookmarks = {bookmark("x", 1), bookmark("y", 1), bookmark("x", 2)}},
     {},
     {.bookmarks = {bookmark("x", 2), bookmark("y", 1)}}},
    {"EqualDeletionsKeepTheLocalRecord",
     {.deletions = {deletion("notes", "a", t(5))}},
     {.deletions = {deletion("notes", "a", utc(5))}},
     {.deletions = {deletion("notes", "a", t(5))}}},
    {"LaterCloudDeletionTakesTheLocalPlace",
     {.deletions = {deletion("notes", "a", t(5)), deletion("notes", "b", t(5))}},
     {.deletions = {deletion("notes", "c", utc(1)), deletion("notes", "a", utc(7))}},
     {.deletions = {deletion("notes", "a", utc(7)), deletion("notes", "b", t(5)), deletion("notes", "c", utc(1))}}},
    {"ReadMarksTieKeepsLocalLaterCloudReplacesInPlace",
     {.readingMarks = {mark(1, true, t(5)), mark(2, true, t(5))}},
     {.readingMarks = {mark(3, true, utc(1)), mark(2, false, utc(6)), mark(1, false, utc(5))}},
     {.readingMarks = {mark(1, true, t(5)), mark(2, false, utc(6)), mark(3, true, utc(1))}}},
};

// Parameterized fixture; each kCases entry becomes one instance of the single test below.
class Merge : public ::testing::TestWithParam<MergeCase> {};

} // namespace

TEST_P(Merge, ListsInOrderLocalPositionAndFontSizeKept)
{
    const MergeCase &c = GetParam();
    // Built once and copied to localBefore, so the test can tell whether the merge wrote through
    // its const reference.
    const ProfileData local = localData(c.local);
    const ProfileData localBefore = local;
    const CloudSnapshot cloudBefore = c.cloud;

    // The call under test: cloud first, local second, and the result is a new ProfileData.
    const ProfileData merged = mergeCloudIntoLocal(c.cloud, local);

    EXPECT_EQ(merged.bookmarks, c.expected.bookmarks);
    EXPECT_EQ(merged.underlines, c.expected.underlines);
    EXPECT_EQ(merged.memos, c.expected.memos);
    EXPECT_EQ(merged.notes, c.expected.notes);
    EXPECT_EQ(merged.deletedItems, c.expected.deletions);
    EXPECT_EQ(merged.readingMarks, c.expected.readingMarks);
    // The cloud snapshot has no position field, so the merged position must equal the local one.
    EXPECT_EQ(merged.lastPosition, local.lastPosition);
    // 22 is the value localData set; any other value means the merge overwrote a setting.
    EXPECT_EQ(merged.fontSize, 22);
    // Both inputs must come out untouched; the merge returns its result instead of editing either
    // argument.
    EXPECT_EQ(local, localBefore);
    EXPECT_EQ(c.cloud, cloudBefore);

    // Pulling the same cloud data again changes nothing.
    EXPECT_EQ(mergeCloudIntoLocal(c.cloud, merged), merged);
}

// Names each instance after its case, for example
// Cases/Merge.ListsInOrderLocalPositionAndFontSizeKept/EqualDeletionsKeepTheLocalRecord.
INSTANTIATE_TEST_SUITE_P(Cases, Merge, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MergeCase> &info) { return std::string(info.param.name); });
