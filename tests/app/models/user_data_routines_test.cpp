/*
 * Checks the small routines over user records: the numeric sort key of a verse label, the text
 * copied for a block of verses, the merge of local and cloud reading marks, and the one-way move
 * of verse memos into notes. The merge tests pass local marks first and cloud marks second, and
 * the migration tests pass a title function that the migration uses for each note's title and
 * first line.
 */
#include "app/models/memo_migration.h"
#include "app/models/reading_mark.h"
#include "app/models/verse_block.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(VerseBlock, SortKeys)
{
    const struct {
        const char *label;
        int key;
    } cases[] = {{"16-17", 16}, {" 3", 3}, {"3\u00A0", 3}, {"a1", 0}, {"", 0}, {"12b", 12}, {"99999999999999999999", 2147483647}};
    for (const auto &c : cases)
        EXPECT_EQ(verseSortKey(QString::fromUtf8(c.label)), c.key) << c.label;
}

TEST(VerseBlock, CopiedText)
{
    const QString dash = QStringLiteral("\u2014 ");
    // Verses are sorted by key, their text trimmed of spaces and the trailing no-break space, one
    // "label text" line each, then a dash line with the book, chapter and first-to-last range; a
    // single verse shows one number.
    EXPECT_EQ(copyVerseBlock("Genesis", 1, {{"3", " and there was light. "}, {"1", "In the beginning\u00A0"}}),
              "1 In the beginning\n3 and there was light.\n" + dash + "Genesis 1:1-3");
    EXPECT_EQ(copyVerseBlock("Psalms", 119, {{"10", "ten"}, {"9", "nine"}}),
              "9 nine\n10 ten\n" + dash + "Psalms 119:9-10");
    EXPECT_EQ(copyVerseBlock("Ruth", 2, {{"5", "five"}}), "5 five\n" + dash + "Ruth 2:5");
    // The range uses sort keys; labels stay as given.
    EXPECT_EQ(copyVerseBlock("1 Samuel", 16, {{"16-17", "b"}, {"14", "a"}}),
              "14 a\n16-17 b\n" + dash + "1 Samuel 16:14-16");
    // With no verses only the dash line is left, and the range after the colon is empty.
    EXPECT_EQ(copyVerseBlock("Jude", 1, {}), dash + "Jude 1:");
}

TEST(ReadingMarks, MergeKeepsFirstSeenOrderAndNewestMark)
{
    const Timestamp t = Timestamp::parse("2025-03-01T08:15:30.123456");
    const ReadingMark localGen1{"gen", 1, true, t};
    const ReadingMark cloudGen1Tie{"gen", 1, false, t};
    const ReadingMark cloudGen1Later{"gen", 1, false, t.addMicros(1)};
    const ReadingMark localGen2{"gen", 2, true, t};
    const ReadingMark cloudExo1{"exo", 1, true, t};
    const ReadingMark localGen1Older{"gen", 1, false, t.addMicros(-5)};

    using Marks = QList<ReadingMark>;
    // On an equal time the local mark (first argument) wins; the order is local marks as seen,
    // then cloud-only ones appended.
    EXPECT_EQ(mergeReadingMarks({localGen1, localGen2}, {cloudGen1Tie, cloudExo1}),
              (Marks{localGen1, localGen2, cloudExo1}));
    // A newer cloud mark replaces the local one but takes its place in the order, not the place
    // where the cloud list had it.
    EXPECT_EQ(mergeReadingMarks({localGen1, localGen2}, {cloudExo1, cloudGen1Later}),
              (Marks{cloudGen1Later, localGen2, cloudExo1}));
    // Duplicates within one side follow the same rule.
    EXPECT_EQ(mergeReadingMarks({localGen1Older, localGen1}, {}), (Marks{localGen1}));
    // Same instant written as UTC still ties.
    EXPECT_EQ(mergeReadingMarks({localGen1}, {{"gen", 1, false, t.toUtc()}}), (Marks{localGen1}));
    EXPECT_TRUE(mergeReadingMarks({}, {}).isEmpty());
}

namespace {

// Builds titles such as "JHN 3:16" from the upper-cased book id, the chapter and the verse label.
QString title(const VerseReference &r)
{
    return r.bookId.toUpper() + u' ' + QString::number(r.chapter) + u':' + r.verse;
}

} // namespace

TEST(MemoMigration, MakesNotesOnceAndRespectsDeletions)
{
    const Timestamp created = Timestamp::parse("2024-01-02T03:04:05.678");
    const Timestamp updated = Timestamp::parse("2024-02-02T03:04:05.678901");
    const VerseReference john{"jhn", 3, "16"};
    ProfileData data;
    data.memos = {{"a", john, "  first memo\n", created, updated},
                  {"blank", john, " \n \u00A0\n", created, updated},
                  {"gone", john, "deleted once", created, updated},
                  {"b", {"gen", 1, "1"}, "second", created, updated}};
    // The existing note is kept first; migrated notes are appended after it.
    data.notes = {Note::create("existing", "existing", {.id = "n1"})};
    // A note's id is "memo-" plus the memo's id, so the "notes" deletion blocks memo "gone"; the
    // "bookmarks" entry has the same form but another collection.
    data.deletedItems = {{"notes", "memo-gone", updated}, {"bookmarks", "memo-b", updated}};

    // An empty result means nothing changed; a value is the profile with its new notes.
    const std::optional<ProfileData> migrated = migrateMemosToNotes(data, title);
    ASSERT_TRUE(migrated);
    EXPECT_EQ(migrated->memos, data.memos);
    EXPECT_EQ(migrated->deletedItems, data.deletedItems);
    // Three notes: the existing one, then memo "a" and memo "b"; the blank memo and the deleted
    // one make none.
    ASSERT_EQ(migrated->notes.size(), 3);
    EXPECT_EQ(migrated->notes[0], data.notes[0]);

    const Note &made = migrated->notes[1];
    EXPECT_EQ(made.id, "memo-a");
    EXPECT_EQ(made.title, "JHN 3:16");
    // The content is the title, a newline, then the memo text exactly as stored.
    EXPECT_EQ(made.content, "JHN 3:16\n  first memo\n"); // the memo as stored, untrimmed
    EXPECT_EQ(made.linkedVerses, QList<VerseReference>{john});
    EXPECT_EQ(made.createdAt, created);
    EXPECT_EQ(made.updatedAt, updated);
    EXPECT_TRUE(made.spans.isEmpty());
    EXPECT_FALSE(made.ink);
    EXPECT_TRUE(made.photos.isEmpty());
    EXPECT_EQ(migrated->notes[2].id, "memo-b"); // a deletion in another collection does not block

    // A second run changes nothing.
    EXPECT_FALSE(migrateMemosToNotes(*migrated, title));
}

TEST(MemoMigration, NothingToMoveIsUnchanged)
{
    const Timestamp t = Timestamp::parse("2024-01-02T03:04:05.678");
    ProfileData data;
    EXPECT_FALSE(migrateMemosToNotes(data, title)); // no memos
    data.memos = {{"x", {"gen", 1, "1"}, "\t \n", t, t}};
    // A memo of only whitespace counts as blank and makes no note.
    EXPECT_FALSE(migrateMemosToNotes(data, title)); // only a blank memo
    data.memos = {{"x", {"gen", 1, "1"}, "text", t, t}};
    data.deletedItems = {{"notes", "memo-x", t}};
    EXPECT_FALSE(migrateMemosToNotes(data, title)); // its note was deleted
}
