// Which note belongs to a chapter, and what the pane's save writes onto a stored note.

#include "app/widgets/reading/note_for_passage.h"
#include "app/widgets/reading/note_pane_save.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// Builds a note whose created and updated times are both a fixed base plus updatedSeconds whole
// seconds in microseconds, so a larger updatedSeconds makes a later note; for example, 20 gives
// the base plus 20,000,000 microseconds.
Note linking(const QString &id, QList<VerseReference> verses, qint64 updatedSeconds)
{
    const Timestamp at = Timestamp::fromMicros(1'700'000'000'000'000 + updatedSeconds * 1'000'000, false);
    return Note::create("c", "t", {.id = id, .linkedVerses = verses, .createdAt = at, .updatedAt = at});
}

const VerseReference gen1_1{"gen", 1, "1"};
const VerseReference gen1_5{"gen", 1, "5"};
const VerseReference gen2_1{"gen", 2, "1"};
const VerseReference exo1_1{"exo", 1, "1"};
const NotePassage genesis1{"gen", 1, "Genesis 1"};

} // namespace

TEST(NoteForPassage, TheLatestNoteLinkingAnyVerseOfTheChapter)
{
    const QList<Note> notes = {
        linking("verse-one", {gen1_1}, 10),
        linking("later, verse five", {exo1_1, gen1_5}, 20),
        linking("other chapter, latest", {gen2_1}, 30),
        linking("no links", {}, 40),
    };
    // Two notes link Genesis 1. "later, verse five" (time 20) beats "verse-one" (time 10), and one
    // matching link among others is enough. "other chapter, latest" is the newest note but links
    // only chapter 2.
    EXPECT_EQ(noteForPassage(notes, "gen", 1)->id, "later, verse five");
    EXPECT_EQ(noteForPassage(notes, "gen", 2)->id, "other chapter, latest");
    EXPECT_FALSE(noteForPassage(notes, "gen", 3));
    // A match needs both book and chapter: exo1_1 is in Exodus chapter 1, so Exodus 2 finds
    // nothing.
    EXPECT_FALSE(noteForPassage(notes, "exo", 2));

    // On equal times the earlier in the list; a note with null links links nothing.
    Note unlinked = linking("null links", {}, 50);
    // Resetting the optional leaves the links null, which is not the same as an empty list.
    unlinked.linkedVerses.reset();
    const QList<Note> tied = {unlinked, linking("first", {gen1_5}, 20), linking("second", {gen1_1}, 20)};
    // "null links" is the newest note but links nothing, and the two notes at time 20 tie, so the
    // earlier one in the list wins.
    EXPECT_EQ(noteForPassage(tied, "gen", 1)->id, "first");
}

TEST(NotePaneSave, LinksAddedOnEitherSideSurviveAndRemovalsElsewhereStay)
{
    struct Row {
        const char *name;
        QList<VerseReference> stored, base, pane, merged;
    };
    // Each row gives the links as the profile stores them now, as the pane opened with them, and
    // as the pane holds them, then the expected merge. Stored order comes first and the pane's
    // additions follow, with no duplicates. A link dropped elsewhere stays dropped even though the
    // pane still holds it.
    const Row rows[] = {
        {"nothing new", {gen1_1}, {gen1_1}, {gen1_1}, {gen1_1}},
        {"added in the pane", {gen1_1}, {gen1_1}, {gen1_1, gen1_5}, {gen1_1, gen1_5}},
        {"added elsewhere", {gen1_1, exo1_1}, {gen1_1}, {gen1_1}, {gen1_1, exo1_1}},
        {"added on both sides", {gen1_1, exo1_1}, {gen1_1}, {gen1_1, gen1_5}, {gen1_1, exo1_1, gen1_5}},
        {"the same verse on both sides", {gen1_1, gen1_5}, {gen1_1}, {gen1_1, gen1_5}, {gen1_1, gen1_5}},
        {"removed elsewhere", {exo1_1}, {gen1_1, exo1_1}, {gen1_1, exo1_1}, {exo1_1}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mergeLinkedVerses(row.stored, row.base, row.pane), row.merged);
    }
}

TEST(NotePaneSave, WhatASaveWritesOntoTheStoredNote)
{
    const Handwriting ink{{InkStroke{0xFF000000, 2.28, "finger", {{0.1, 0.1, 0.5}, {0.2, 0.2, 0.5}}}}, "page"};
    const NotePhoto photo{"1", 0.1, 0.2, 0.5, 0.4, "AAAA"};
    Note stored = Note::create("Old", "Old", {.linkedVerses = QList<VerseReference>{gen1_1}, .ink = ink, .photos = {photo}});

    // The pane's text, spans and (absent) ink go onto the stored note; its photos stay.
    const NoteSpan bold{0, 3, true, std::nullopt, std::nullopt};
    // The second span ends at 40, past the 8 characters of "New text", so the save is expected to
    // cut its end to 8.
    const NotePaneContent content{"New text", {bold, NoteSpan{2, 40, true, std::nullopt, std::nullopt}}, std::nullopt, {gen1_1}};
    // The stored note is passed both as the note the pane opened with and as the profile's current
    // copy. Passing nullopt for the current copy, as the next check does, means the note is gone.
    const auto update = notePaneSave(content, stored, stored, {gen1_1}, genesis1);
    ASSERT_TRUE(update);
    EXPECT_FALSE(update->isNew);
    EXPECT_EQ(update->note.id, stored.id);
    EXPECT_EQ(update->note.content, "New text");
    EXPECT_EQ(update->note.spans, (QList<NoteSpan>{NoteSpan{0, 3, true, std::nullopt, std::nullopt},
                                                   NoteSpan{2, 8, true, std::nullopt, std::nullopt}}));
    EXPECT_FALSE(update->note.ink) << "a pane without ink clears the note's ink";
    EXPECT_EQ(update->note.photos, QList<NotePhoto>{photo});

    // Gone from the profile: nothing is written, whatever the pane holds.
    EXPECT_FALSE(notePaneSave(content, stored, std::nullopt, {gen1_1}, genesis1));
    // A new note needs text or ink.
    EXPECT_FALSE(notePaneSave({" \n", {}, std::nullopt, {}}, std::nullopt, std::nullopt, {}, genesis1));
    // The text is blank but there is ink, so a new note is made. Its content becomes the passage
    // title, its spans are dropped, and with no links it is linked to verse 1 of the passage's
    // chapter.
    const auto inked = notePaneSave({" \n", {bold}, ink, {}}, std::nullopt, std::nullopt, {}, genesis1);
    ASSERT_TRUE(inked);
    EXPECT_TRUE(inked->isNew);
    EXPECT_EQ(inked->note.content, "Genesis 1");
    EXPECT_TRUE(inked->note.spans.isEmpty());
    EXPECT_EQ(inked->note.linkedVerses, QList<VerseReference>{gen1_1});
}
