#include "app/models/profile_data_encoder.h"
#include "app/core/json.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>

using namespace ostrel;

namespace {

const VerseReference gen1_1{"gen", 1, "1"};
const QString tricky = QString::fromUtf8("Норван \"q\" \\ / \n\t\x01 가 \xF0\x9F\x93\x96");

Timestamp at(const char *text)
{
    return Timestamp::parse(QString::fromLatin1(text));
}

InkStroke stroke(int points, double start, QString pointer = "stylus")
{
    InkStroke out;
    out.pointer = std::move(pointer);
    for (int i = 0; i < points; ++i)
        out.points.append(InkPoint{start + i * 0.01234567, 0.5 - i * 0.00987654, 0.3 + (i % 7) * 0.1});
    return out;
}

Note inkedNote(const QString &title, int strokes, QString space = "page")
{
    Handwriting ink{{}, std::move(space)};
    for (int s = 0; s < strokes; ++s)
        ink.strokes.append(stroke(20 + s, s * 0.1));
    return Note::create(title + "\nbody", title,
                        {.linkedVerses = QList<VerseReference>{gen1_1}, .ink = ink,
                         .createdAt = at("2025-03-01T08:15:30.123"), .updatedAt = at("2025-03-02T09:00:00.000001")});
}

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

TEST(ProfileDataEncoder, GivesExactlyTheDataOwnJson)
{
    struct Case {
        const char *what;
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
             d.fontSize = 17.25;
             return d;
         }},
        {"page ink, old pad ink, ink without strokes, a stroke without points",
         [] {
             ProfileData d;
             Note empty = inkedNote("none", 0);
             Note pointless = inkedNote("pointless", 2);
             pointless.ink->strokes.append(InkStroke{});
             d.notes = {inkedNote("page", 3), inkedNote("pad", 2, "pad"), empty, pointless};
             return d;
         }},
        {"photos, and numbers at the edges of rounding",
         [] {
             ProfileData d;
             Note note = inkedNote("photos", 1);
             note.ink->strokes[0].points.append(InkPoint{-0.00001, 1e-9, 1.0});
             note.ink->strokes[0].points.append(InkPoint{12345.67895, -3.00005, 0});
             note.ink->strokes[0].width = 0.1;
             note.ink->strokes[0].colorValue = 0xFFFFFFFF;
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
    struct Edit {
        const char *what;
        std::function<void(ProfileData &)> apply;
    };
    const Edit edits[] = {
        {"a stroke added",
         [](ProfileData &d) {
             Handwriting ink = *d.notes[0].ink;
             ink.strokes.append(stroke(100, 0.7));
             d.notes[0] = d.notes[0].copyWith(d.notes[0].title, d.notes[0].content, d.notes[0].spans, ink);
         }},
        {"a stroke in the middle erased", [](ProfileData &d) { d.notes[0].ink->strokes.removeAt(1); }},
        {"a stroke's point moved", [](ProfileData &d) { d.notes[0].ink->strokes[0].points[3].x += 0.5; }},
        {"strokes swapped", [](ProfileData &d) { d.notes[1].ink->strokes.swapItemsAt(0, 1); }},
        {"a stroke recoloured and moved to the end, its points shared",
         [](ProfileData &d) {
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
             d.notes.removeFirst();
             d.notes.append(inkedNote("new", 2));
         }},
        {"notes reordered", [](ProfileData &d) { d.notes.swapItemsAt(0, d.notes.size() - 1); }},
        {"the same note twice", [](ProfileData &d) { d.notes.append(d.notes[0]); }},
        {"a bookmark added and one removed",
         [](ProfileData &d) {
             d.bookmarks.append(Bookmark::create(gen1_1, QString("again")));
             d.bookmarks.removeFirst();
         }},
        {"a bookmark's note changed under the same id", [](ProfileData &d) { d.bookmarks[0].note = tricky; }},
        {"a highlight replaced in place",
         [](ProfileData &d) { d.underlines[0] = Underline::create(gen1_1, HighlightColor::blue); }},
        {"deletions, marks, memos, position and size",
         [](ProfileData &d) {
             d.deletedItems.append(DeletionRecord{"bookmarks", "b9", at("2025-03-01T08:15:30.000")});
             d.readingMarks.append(ReadingMark{"exo", 2, true, at("2025-03-01T08:15:30.000")});
             d.memos.append(VerseMemo{"m2", gen1_1, "memo", at("2024-01-01T10:00:00.000"), at("2024-01-01T10:00:00.000")});
             d.lastPosition = ReadingPosition::create("exo", 2, std::nullopt, 3.5);
             d.fontSize = 24;
         }},
        {"equal data read back from its text", [](ProfileData &d) { d = ProfileData::fromJson(d.toJson()); }},
        {"everything emptied", [](ProfileData &d) { d = ProfileData{}; }},
    };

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
        ASSERT_EQ(encoder.encode(data).join(), expected(data));
    }
}

// A stroke added to one note of a large profile encodes that stroke and the note's own few
// fields; every other text is the one kept from before, not a new copy.
TEST(ProfileDataEncoder, EncodesOnlyWhatChanged)
{
    ProfileData data;
    for (int i = 0; i < 200; ++i)
        data.bookmarks.append(Bookmark::create(VerseReference{"psa", 1 + i / 20, QString::number(1 + i % 20)}));
    for (int i = 0; i < 6; ++i) {
        Note note = inkedNote(QString("note %1").arg(i), 20);
        note.photos = {photo(QString::number(i), 100'000)};
        data.notes.append(note);
    }
    ProfileDataEncoder encoder;
    const QByteArrayList before = encoder.encode(data);
    QSet<const char *> keptTexts;
    for (const QByteArray &piece : before)
        keptTexts.insert(piece.constData());

    const Note &changed = data.notes[3];
    Handwriting ink = *changed.ink;
    const InkStroke added = stroke(100, 0.2);
    ink.strokes.append(added);
    data.notes[3] = changed.copyWith(changed.title, changed.content, changed.spans, ink);
    const QByteArrayList after = encoder.encode(data);
    ASSERT_EQ(after.join(), expected(data));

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
