/*
 * Checks the note records' JSON reading and writing, their type checks, ink point rounding, and
 * the create and copyWith builders. Each table case runs its text through roundTrip or parseOnly
 * from the shared header, so one loop covers every record type and labels each case. The
 * round-trip expectations fix the exact written text: key order, which keys are always written,
 * which only when set, and how numbers are formatted.
 */
#include "app/models/handwriting.h"
#include "app/models/note.h"
#include "app/models/note_photo.h"
#include "app/models/note_span.h"

#include "tests/app/models/json_round_trip.h"

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Shared closing keys. createdAt has milliseconds and updatedAt has microseconds, and the
// full-note case expects both back unchanged, so neither precision may be lost.
const std::string times = R"("createdAt":"2025-03-01T08:15:30.123","updatedAt":"2025-03-01T08:15:30.123456")";
// Opening keys end in a comma, so each case appends its middle keys, then times and "}", to form a
// whole note.
const std::string head = R"({"id":"n1","title":"T","content":"T\nbody",)";

} // namespace

// A note always writes linkedVerses, with null kept as null and [] kept as [], and always writes
// spans, with an absent or null list written as []. Ink is written only when present, and photos
// only when the list is not empty. A span leaves out an unset colour or size and writes an integer
// size 14 as 14.0. Ink given as pad, or with no space, is written without a space key. A stroke or
// photo read from {} gets all its defaults written out.
TEST(NoteRecords, WriteWhatTheyReadWithConditionalKeys)
{
    const RoundTripCase cases[] = {
        {"bare note: null verses, empty spans, no ink, no photos", roundTrip<Note>, head + times + "}",
         head + R"("linkedVerses":null,"spans":[],)" + times + "}"},
        {"nulls read as absent", roundTrip<Note>,
         head + R"("linkedVerses":null,"spans":null,"ink":null,"photos":null,)" + times + "}",
         head + R"("linkedVerses":null,"spans":[],)" + times + "}"},
        {"empty photos are left out", roundTrip<Note>, head + R"("linkedVerses":[],"spans":[],"photos":[],)" + times + "}",
         head + R"("linkedVerses":[],"spans":[],)" + times + "}"},
        {"full note in key order", roundTrip<Note>,
         head + R"("linkedVerses":[{"bookId":"gen","chapter":1,"verse":"1"}],"spans":[{"start":0,"end":1,"underline":true}],)"
                R"("ink":{"strokes":[],"space":"page"},)"
                R"("photos":[{"id":"1","x":0.1,"y":0.2,"width":0.3,"height":0.4,"dataBase64":"aGk="}],)" +
             times + "}",
         ""},
        {"empty ink is still written", roundTrip<Note>, head + R"("ink":{},)" + times + "}",
         head + R"("linkedVerses":null,"spans":[],"ink":{"strokes":[]},)" + times + "}"},

        {"span: just start, end, underline", roundTrip<NoteSpan>, R"({"start":2,"end":5,"underline":false})", ""},
        {"span: colour and size", roundTrip<NoteSpan>,
         R"({"start":2,"end":5,"underline":true,"colorValue":4294901760,"fontSize":14.0})", ""},
        {"span: defaults, integer size", roundTrip<NoteSpan>, R"({"fontSize":14,"colorValue":null})",
         R"({"start":0,"end":0,"underline":false,"fontSize":14.0})"},

        {"ink: old pad space stays without space", roundTrip<Handwriting>, R"({"strokes":[]})", ""},
        {"ink: other space is pad", roundTrip<Handwriting>, R"({"space":"pad"})", R"({"strokes":[]})"},
        {"ink: stroke defaults", roundTrip<Handwriting>, R"({"strokes":[{}],"space":"page"})",
         R"({"strokes":[{"colorValue":4281084972,"width":2.5,"pointer":"finger","points":[]}],"space":"page"})"},
        {"stroke: points rounded, pressure defaults", roundTrip<InkStroke>,
         R"({"colorValue":4278190080,"width":3,"pointer":"stylus","points":[[0.1,0.2],[0.123456,-0.00005,1]]})",
         R"({"colorValue":4278190080,"width":3.0,"pointer":"stylus","points":[[0.1,0.2,0.5],[0.1235,-0.0001,1.0]]})"},

        {"photo defaults", roundTrip<NotePhoto>, "{}",
         R"({"id":"","x":0.08,"y":0.2,"width":0.7,"height":0.5,"dataBase64":""})"},
    };
    // An empty out means the text must come back byte for byte as it was read. SCOPED_TRACE
    // attaches the case label to any failure inside the loop.
    for (const RoundTripCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(c.in), c.out.empty() ? c.in : c.out);
    }
}

// Each text has one value of the wrong JSON type, or lacks a title, and must throw JsonTypeError
// instead of being coerced. Integers are strict: 1.5 and even 1.0 fail for start and colour, 0
// fails for a boolean, and a point needs at least two numbers.
TEST(NoteRecords, RejectWrongTypes)
{
    const RejectCase cases[] = {
        {"title missing", parseOnly<Note>, R"({"id":"n","content":"",)" + times + "}"},
        {"spans an object", parseOnly<Note>, head + R"("spans":{},)" + times + "}"},
        {"span item not an object", parseOnly<Note>, head + R"("spans":[3],)" + times + "}"},
        {"linked verse with text chapter", parseOnly<Note>,
         head + R"("linkedVerses":[{"bookId":"gen","chapter":"1","verse":"1"}],)" + times + "}"},
        {"ink an array", parseOnly<Note>, head + R"("ink":[],)" + times + "}"},
        {"photo not an object", parseOnly<Note>, head + R"("photos":["x"],)" + times + "}"},
        {"span start 1.5", parseOnly<NoteSpan>, R"({"start":1.5})"},
        {"span colour 1.0", parseOnly<NoteSpan>, R"({"colorValue":1.0})"},
        {"span underline 0", parseOnly<NoteSpan>, R"({"underline":0})"},
        {"stroke colour as text", parseOnly<InkStroke>, R"({"colorValue":"red"})"},
        {"point with one number", parseOnly<InkStroke>, R"({"points":[[0.1]]})"},
        {"point not an array", parseOnly<InkStroke>, R"({"points":[{"x":0.1,"y":0.2}]})"},
        {"point with text", parseOnly<InkStroke>, R"({"points":[[0.1,"0.2"]]})"},
        {"strokes an object", parseOnly<Handwriting>, R"({"strokes":{}})"},
        {"space a number", parseOnly<Handwriting>, R"({"space":1})"},
        {"photo x as text", parseOnly<NotePhoto>, R"({"x":"0.1"})"},
    };
    for (const RejectCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.run(c.in), JsonTypeError);
    }
}

// toList rounds each coordinate to four decimal places, with halves going away from zero. So
// 0.00005 gives 0.0001, -0.00005 gives -0.0001, and 0.12344 drops to 0.1234.
TEST(NoteRecords, InkPointRoundsHalvesAwayFromZero)
{
    const InkPoint p{0.00005, -0.00005, 0.12344};
    EXPECT_EQ(p.toList().dump(), "[0.0001,-0.0001,0.1234]");
    // -0.00001 rounds to negative zero. Both it and -0.0 must be written as 0.0, and a whole zero
    // keeps its .0.
    EXPECT_EQ((InkPoint{-0.00001, -0.0, 0}.toList().dump()), "[0.0,0.0,0.0]"); // never -0.0
    // Reading keeps full precision.
    EXPECT_EQ(InkPoint::fromList(Json::parse("[0.123456, 2, 0.3]")), (InkPoint{0.123456, 2, 0.3}));
    // A fourth element is ignored, and pressure comes from the third.
    EXPECT_EQ(InkPoint::fromList(Json::parse("[0.1, 0.2, 0.3, 9]")).pressure, 0.3);
}

// create gives a fresh id with equal creation and update times. copyWith keeps id and createdAt,
// and moves updatedAt forward. It also tells an argument that is left out apart from one given as
// an empty optional.
TEST(NoteRecords, BuilderAndCopyWith)
{
    // Captured before create, so the check can confirm the new note's creation time is not
    // earlier.
    const Timestamp start = Timestamp::now();
    const Note note = Note::create("Title\nbody", "Title");
    EXPECT_EQ(note.id.size(), 36);
    EXPECT_EQ(note.createdAt, note.updatedAt);
    EXPECT_FALSE(note.createdAt.isBefore(start));
    EXPECT_FALSE(note.linkedVerses || note.ink || note.hasHandwriting());

    const Handwriting ink{{InkStroke{0xFF000000, 2.5, "finger", {{0.1, 0.1, 0.5}}}}, "page"};
    const QList<VerseReference> verses{{"gen", 1, "1"}};
    const QList<NotePhoto> photos{{"1", 0.1, 0.1, 0.5, 0.5, "aGk="}};
    const Note full = note.copyWith("New", "New\nbody", {{0, 3, true, std::nullopt, std::nullopt}},
                                    std::optional<Handwriting>(ink), verses, photos);
    EXPECT_EQ(full.id, note.id);
    EXPECT_EQ(full.createdAt, note.createdAt);
    EXPECT_FALSE(full.updatedAt.isBefore(note.updatedAt));
    EXPECT_EQ(full.title, "New");
    EXPECT_EQ(full.spans.size(), 1);
    EXPECT_TRUE(full.hasHandwriting());
    EXPECT_EQ(full.linkedVerses, verses);
    EXPECT_EQ(full.photos, photos);

    // Not given: ink, verses and photos stay.
    const Note kept = full.copyWith("A", "A", {});
    EXPECT_EQ(kept.ink, ink);
    EXPECT_EQ(kept.linkedVerses, verses);
    EXPECT_EQ(kept.photos, photos);
    // Ink given as none is removed.
    const Note cleared = full.copyWith("A", "A", {}, std::optional<Handwriting>());
    EXPECT_FALSE(cleared.ink);
    EXPECT_EQ(cleared.photos, photos);

    // Ink without points is no handwriting.
    EXPECT_FALSE(Note::create("", "", {.ink = Handwriting{{InkStroke{}}, "page"}}).hasHandwriting());

    // Only the named fields change: x becomes 0.3 and height becomes 0.2, while id, y, width and
    // data are kept.
    const NotePhoto moved = photos[0].copyWith({.x = 0.3, .height = 0.2});
    EXPECT_EQ(moved, (NotePhoto{"1", 0.3, 0.1, 0.5, 0.2, "aGk="}));
}
