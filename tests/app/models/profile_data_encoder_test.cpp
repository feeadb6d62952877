/*
 * Checks ProfileDataEncoder, which turns ProfileData into a list of byte pieces whose join must
 * equal json::dump of the data's own toJson exactly. One encoder keeps its pieces between calls
 * and reuses the text of parts that did not change. So the tests run edit sequences through a
 * single encoder and compare after every step. Reuse is measured by buffer address: a kept piece
 * has the same constData pointer as an earlier piece, and newly encoded text does not.
 */
#include "app/models/profile_data_encoder.h"
#include "app/core/json.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace ostrel;

namespace {

const VerseReference gen1_1{"gen", 1, "1"};
// Exercises escaping with quotes, backslash, slash, newline, tab, a control character, and
// non-Latin and four-byte UTF-8 characters.
const QString tricky = QString::fromUtf8("Норван \"q\" \\ / \n\t\x01 가 \xF0\x9F\x93\x96");

// Parses a Latin-1 time string. Callers pass fixed times, some with milliseconds, some with
// microseconds and one with a Z suffix, so the expected texts stay stable.
Timestamp at(const char *text)
{
    return Timestamp::parse(QString::fromLatin1(text));
}

// Coordinates step by uneven amounts, so written points must be rounded. Pressure cycles through
// seven values from 0.3 to 0.9.
InkStroke stroke(int points, double start, QString pointer = "stylus")
{
    InkStroke out;
    out.pointer = std::move(pointer);
    for (int i = 0; i < points; ++i)
        out.points.append(InkPoint{start + i * 0.01234567, 0.5 - i * 0.00987654, 0.3 + (i % 7) * 0.1});
    return out;
}

// Builds a note whose stroke s has 20 + s points starting at x = s * 0.1, with one linked verse
// and fixed creation and update times. The space can be set to "pad" for legacy ink.
Note inkedNote(const QString &title, int strokes, QString space = "page")
{
    Handwriting ink{{}, std::move(space)};
    for (int s = 0; s < strokes; ++s)
        ink.strokes.append(stroke(20 + s, s * 0.1));
    return Note::create(title + "\nbody", title,
                        {.linkedVerses = QList<VerseReference>{gen1_1}, .ink = ink,
                         .createdAt = at("2025-03-01T08:15:30.123"), .updatedAt = at("2025-03-02T09:00:00.000001")});
}

// The photo data is `size` copies of 'Q', so a test can choose how large its pieces are.
NotePhoto photo(const QString &id, int size)
{
    return NotePhoto{id, 0.1, 0.2, 0.5, 0.25, QString(size, u'Q')};
}

// What the encoder must give, byte for byte: the whole data's own JSON.
QByteArray expected(const ProfileData &data)
{
    return json::dump(data.toJson());
}

} // namespace

// Each case is encoded twice by the same encoder. The first call builds the pieces, and the second
// runs over what was kept; both must equal the data's own JSON.
TEST(ProfileDataEncoder, GivesExactlyTheDataOwnJson)
{
    struct Case {
        const char *what;
        // make builds a fresh ProfileData for each case, so the cases share nothing.
        std::function<ProfileData()> make;
    };
    const Case cases[] = {
        {"empty data", [] { return ProfileData{}; }},
        {"every small record, with texts to escape",
         [] {
             ProfileData d;
             d.bookmarks = {Bookmark::create(gen1_1, tricky), Bookmark::create(VerseReference{"1sa", 16, "16-17"})};
             d.underlines = {Underline::create(gen1_1, HighlightColor::orange, QString("u1"), at("2025-03-01T08:15:30.123Z"))};
             d.memos = {VerseMemo{"m1", gen1_1, tricky, at("2024-01-01T10:00:00.000"), at("2024-01-02T10:00:00.000")}};
             d.deletedItems = {DeletionRecord{"notes", "n1", at("2025-03-01T08:15:30.123456")}};
             d.readingMarks = {ReadingMark{"gen", 1, false, at("2025-03-01T08:15:30.000")}};
             // An empty optional and a fractional number, so both kinds of field in the position
             // are written.
             d.lastPosition = ReadingPosition::create("jhn", 3, std::nullopt, 12.5);
             d.fontSize = 20;
             return d;
         }},
        {"notes without ink: no linked verses, spans, a fractional font size",
         [] {
             ProfileData d;
             Note note = Note::create(tricky, tricky);
             note.spans = {NoteSpan{0, 3, true, 0xFF112233, 22.5}};
             d.notes = {note, Note::create("", "")};
             d.lastPosition = ReadingPosition::create("gen", 2, QString("5"), 0);
             // A fractional font size, in contrast to the integer 20 in the case above.
             d.fontSize = 17.25;
             return d;
         }},
        {"page ink, old pad ink, ink without strokes, a stroke without points",
         [] {
             ProfileData d;
             Note empty = inkedNote("none", 0);
             Note pointless = inkedNote("pointless", 2);
             pointless.ink->strokes.append(InkStroke{});
             // The four notes cover page ink, legacy pad ink, ink with no strokes, and ink with a
             // stroke that has no points.
             d.notes = {inkedNote("page", 3), inkedNote("pad", 2, "pad"), empty, pointless};
             return d;
         }},
        {"photos, and numbers at the edges of rounding",
         [] {
             ProfileData d;
             Note note = inkedNote("photos", 1);
             // Points at rounding edges: a tiny negative value that rounds to zero, 1e-9, and
             // values with a 5 in the fifth decimal place, one of them above 10000. The encoder's
             // numbers must match toJson's exactly.
             note.ink->strokes[0].points.append(InkPoint{-0.00001, 1e-9, 1.0});
             note.ink->strokes[0].points.append(InkPoint{12345.67895, -3.00005, 0});
             note.ink->strokes[0].width = 0.1;
             note.ink->strokes[0].colorValue = 0xFFFFFFFF;
             // A photo with the escaping text as its id, zero x, a tiny width and empty data.
             note.photos = {photo("1", 10), NotePhoto{tricky, 0, 1, 1e-5, 3, QString()}};
             d.notes = {note};
             return d;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ProfileData data = c.make();
        ProfileDataEncoder encoder;
        EXPECT_EQ(encoder.encode(data).join(), expected(data));
        EXPECT_EQ(encoder.encode(data).join(), expected(data)); // again, from what it kept
    }
}

// One encoder follows a profile through edits of every kind: what it kept never shows
// through where the data changed.
TEST(ProfileDataEncoder, FollowsEveryKindOfEditExactly)
{
    // Edits apply one after another to the same data, so each starts from what the earlier ones
    // left. notes[0] begins with four strokes; notes[1] begins with two strokes and two photos.
    // After every edit the one encoder's output must still match exactly.
    struct Edit {
        const char *what;
        std::function<void(ProfileData &)> apply;
    };
    const Edit edits[] = {
        {"a stroke added",
         [](ProfileData &d) {
             // The ink is copied, extended and set back through copyWith, which also refreshes the
             // note's update time.
             Handwriting ink = *d.notes[0].ink;
             ink.strokes.append(stroke(100, 0.7));
             d.notes[0] = d.notes[0].copyWith(d.notes[0].title, d.notes[0].content, d.notes[0].spans, ink);
         }},
        {"a stroke in the middle erased", [](ProfileData &d) { d.notes[0].ink->strokes.removeAt(1); }},
        {"a stroke's point moved", [](ProfileData &d) { d.notes[0].ink->strokes[0].points[3].x += 0.5; }},
        {"strokes swapped", [](ProfileData &d) { d.notes[1].ink->strokes.swapItemsAt(0, 1); }},
        {"a stroke recoloured and moved to the end, its points shared",
         [](ProfileData &d) {
             // The taken stroke keeps its point list while only its colour changes. The output
             // must show the new colour, now at the end of the list.
             InkStroke moved = d.notes[1].ink->strokes.takeFirst();
             moved.colorValue = 0xFF0000FF;
             d.notes[1].ink->strokes.append(moved);
         }},
        {"a photo moved", [](ProfileData &d) { d.notes[1].photos[0] = d.notes[1].photos[0].copyWith({.x = 0.3}); }},
        {"a photo added", [](ProfileData &d) { d.notes[1].photos.append(photo("9", 300)); }},
        {"a photo removed", [](ProfileData &d) { d.notes[1].photos.removeFirst(); }},
        {"every photo removed", [](ProfileData &d) { d.notes[1].photos.clear(); }},
        {"ink removed", [](ProfileData &d) { d.notes[0].ink.reset(); }},
        {"ink back in pad space", [](ProfileData &d) { d.notes[0].ink = Handwriting{{stroke(5, 0)}, "pad"}; }},
        {"a title changed", [](ProfileData &d) { d.notes[1].title = tricky; }},
        {"a note deleted and another added",
         [](ProfileData &d) {
             // Removing the first note shifts every later note down by one place.
             d.notes.removeFirst();
             d.notes.append(inkedNote("new", 2));
         }},
        {"notes reordered", [](ProfileData &d) { d.notes.swapItemsAt(0, d.notes.size() - 1); }},
        {"the same note twice", [](ProfileData &d) { d.notes.append(d.notes[0]); }},
        {"a bookmark added and one removed",
         [](ProfileData &d) {
             // One bookmark is added and one removed, so the list keeps its length but its
             // contents differ.
             d.bookmarks.append(Bookmark::create(gen1_1, QString("again")));
             d.bookmarks.removeFirst();
         }},
        {"a bookmark's note changed under the same id", [](ProfileData &d) { d.bookmarks[0].note = tricky; }},
        {"a highlight replaced in place",
         [](ProfileData &d) { d.underlines[0] = Underline::create(gen1_1, HighlightColor::blue); }},
        {"deletions, marks, memos, position and size",
         [](ProfileData &d) {
             // Changes four small lists, the reading position and the font size in a single edit.
             d.deletedItems.append(DeletionRecord{"bookmarks", "b9", at("2025-03-01T08:15:30.000")});
             d.readingMarks.append(ReadingMark{"exo", 2, true, at("2025-03-01T08:15:30.000")});
             d.memos.append(VerseMemo{"m2", gen1_1, "memo", at("2024-01-01T10:00:00.000"), at("2024-01-01T10:00:00.000")});
             d.lastPosition = ReadingPosition::create("exo", 2, std::nullopt, 3.5);
             d.fontSize = 24;
         }},
        {"equal data read back from its text", [](ProfileData &d) { d = ProfileData::fromJson(d.toJson()); }},
        {"everything emptied", [](ProfileData &d) { d = ProfileData{}; }},
    };

    // Starting data: three bookmarks and three underlines on psalm 23, verses 1 to 3, plus two
    // inked notes, the second with photos.
    ProfileData data;
    for (int i = 0; i < 3; ++i) {
        data.bookmarks.append(Bookmark::create(VerseReference{"psa", 23, QString::number(i + 1)}));
        data.underlines.append(Underline::create(VerseReference{"psa", 23, QString::number(i + 1)}, HighlightColor::green));
    }
    data.notes = {inkedNote("first", 4), inkedNote("second", 2)};
    data.notes[1].photos = {photo("1", 200), photo("2", 100)};
    ProfileDataEncoder encoder;
    ASSERT_EQ(encoder.encode(data).join(), expected(data));
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.apply(data);
        // ASSERT stops at the first mismatch, because every later edit builds on this data and on
        // the encoder's kept state.
        ASSERT_EQ(encoder.encode(data).join(), expected(data));
    }
}

// A stroke added to one note of a large profile encodes that stroke and the note's own few
// fields; every other text is the one kept from before, not a new copy.
TEST(ProfileDataEncoder, EncodesOnlyWhatChanged)
{
    // 200 bookmarks and six notes, each with 20 strokes and a 100,000-character photo, so
    // re-encoding everything would dwarf one added stroke.
    ProfileData data;
    for (int i = 0; i < 200; ++i)
        data.bookmarks.append(Bookmark::create(VerseReference{"psa", 1 + i / 20, QString::number(1 + i % 20)}));
    for (int i = 0; i < 6; ++i) {
        Note note = inkedNote(QString("note %1").arg(i), 20);
        note.photos = {photo(QString::number(i), 100'000)};
        data.notes.append(note);
    }
    ProfileDataEncoder encoder;
    // before stays alive through the check, so none of its buffers can be freed and their
    // addresses reused. An address found in keptTexts therefore means a kept piece.
    const QByteArrayList before = encoder.encode(data);
    QSet<const char *> keptTexts;
    for (const QByteArray &piece : before)
        keptTexts.insert(piece.constData());

    // changed still refers to notes[3] when copyWith runs, and the result then replaces that note.
    const Note &changed = data.notes[3];
    Handwriting ink = *changed.ink;
    const InkStroke added = stroke(100, 0.2);
    ink.strokes.append(added);
    data.notes[3] = changed.copyWith(changed.title, changed.content, changed.spans, ink);
    const QByteArrayList after = encoder.encode(data);
    ASSERT_EQ(after.join(), expected(data));

    // Sums only pieces with new buffers. The total must be at least the added stroke's JSON size,
    // and at most that plus the 300 bytes allowed for the note's own fields.
    qsizetype newBytes = 0;
    for (const QByteArray &piece : after) {
        if (!keptTexts.contains(piece.constData()))
            newBytes += piece.size();
    }
    const qsizetype strokeBytes = json::dump(added.toJson()).size();
    const qsizetype noteFieldBytes = 300; // id, title, content, linked verse, times and the ink's frame
    EXPECT_GE(newBytes, strokeBytes);
    EXPECT_LE(newBytes, strokeBytes + noteFieldBytes) << "of " << after.join().size() << " bytes in all";
}

// Lists far longer than one block of kept text: each edit of one place, or of several, gives
// exactly the data's own JSON, and a change in one place leaves the text of the rest alone.
TEST(ProfileDataEncoder, LongListsFollowEditsAnywhere)
{
    // Spreads index i over chapters of 20 verses each, so 700 items reach psalm 35.
    const auto verse = [](int i) { return VerseReference{"psa", 1 + i / 20, QString::number(1 + i % 20)}; };
    struct Edit {
        const char *what;
        std::function<void(ProfileData &)> apply;
    };
    const Edit edits[] = {
        {"appended", [&](ProfileData &d) { d.underlines.append(Underline::create(verse(900), HighlightColor::pink)); }},
        {"replaced in the middle",
         [&](ProfileData &d) { d.underlines[300] = Underline::create(verse(300), HighlightColor::blue); }},
        {"removed at the start", [](ProfileData &d) { d.underlines.removeFirst(); }},
        {"removed inside a block", [](ProfileData &d) { d.underlines.removeAt(129); }},
        {"several removed apart",
         [](ProfileData &d) {
             d.underlines.removeAt(500);
             d.underlines.removeAt(250);
             d.underlines.removeAt(10);
         }},
        {"inserted in the middle",
         [&](ProfileData &d) { d.underlines.insert(400, Underline::create(verse(901), HighlightColor::green)); }},
        {"one moved to the end", [](ProfileData &d) { d.underlines.append(d.underlines.takeAt(200)); }},
        {"every other one removed",
         [](ProfileData &d) {
             // Walks down from the last index in steps of two, so no removal shifts an index still
             // to be visited.
             for (qsizetype i = d.underlines.size() - 1; i >= 0; i -= 2)
                 d.underlines.removeAt(i);
         }},
        {"reversed", [](ProfileData &d) { std::reverse(d.underlines.begin(), d.underlines.end()); }},
        {"a read mark set again moves to the end",
         [](ProfileData &d) {
             // Taking mark 3 and appending it changes both its place and its read flag.
             ReadingMark mark = d.readingMarks.takeAt(3);
             mark.read = false;
             d.readingMarks.append(mark);
         }},
        {"all but one removed", [](ProfileData &d) { d.underlines = d.underlines.mid(7, 1); }},
        {"emptied", [](ProfileData &d) { d.underlines.clear(); }},
        {"filled again", [&](ProfileData &d) {
             // Refills the list with 300 new items after it was emptied.
             for (int i = 0; i < 300; ++i)
                 d.underlines.append(Underline::create(verse(i), HighlightColor::yellow));
         }},
    };

    // 700 underlines, with colours cycling through five values, and 700 read marks: far longer
    // than one block of kept text.
    ProfileData data;
    for (int i = 0; i < 700; ++i) {
        data.underlines.append(Underline::create(verse(i), HighlightColor(i % 5)));
        data.readingMarks.append(ReadingMark{"psa", i + 1, true, at("2025-03-01T08:15:30.000")});
    }
    ProfileDataEncoder encoder;
    ASSERT_EQ(encoder.encode(data).join(), expected(data));
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.apply(data);
        ASSERT_EQ(encoder.encode(data).join(), expected(data));
    }

    // One highlight replaced: the text of every block but its own is the one kept.
    const QByteArrayList before = encoder.encode(data);
    // Replaces one item in the middle. With before still alive, the new bytes must stay under 200
    // * 128, a small share of the whole output, whose size is printed on failure.
    data.underlines[150] = Underline::create(verse(150), HighlightColor::orange);
    const QByteArrayList after = encoder.encode(data);
    ASSERT_EQ(after.join(), expected(data));
    QSet<const char *> kept;
    for (const QByteArray &piece : before)
        kept.insert(piece.constData());
    qsizetype newBytes = 0;
    for (const QByteArray &piece : after) {
        if (!kept.contains(piece.constData()))
            newBytes += piece.size();
    }
    EXPECT_LT(newBytes, 200 * 128) << "of " << after.join().size() << " bytes in all";
}

// Made ahead a step at a time, the kept texts serve the first encode; edits in between are
// followed.
TEST(ProfileDataEncoder, PrimingAheadGivesTheSameText)
{
    ProfileData data;
    for (int i = 0; i < 50; ++i)
        data.notes.append(inkedNote(QString("note %1").arg(i), 3));
    data.bookmarks.append(Bookmark::create(gen1_1));
    ProfileDataEncoder encoder;
    EXPECT_FALSE(encoder.prime(data, 0)); // no time at all: one step, not done
    // A title change and a removal between priming steps; the removal also shifts every later
    // note.
    data.notes[10].title = tricky;
    data.notes.removeAt(20);
    // Keeps stepping with a budget of 0.5 until prime reports that it is done.
    while (!encoder.prime(data, 0.5)) {
    }
    EXPECT_EQ(encoder.encode(data).join(), expected(data));
    // A further edit after priming must also be followed.
    data.notes[0].title = "changed";
    EXPECT_EQ(encoder.encode(data).join(), expected(data));
}
