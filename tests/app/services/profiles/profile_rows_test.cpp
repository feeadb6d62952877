// A profile's data as rows: the rows a change writes bring the stored rows in step with the data,
// and touch only what changed; rows read back give what the whole text gives.

#include "app/core/json.h"
#include "app/services/profiles/profile_rows.h"

#include <QMap>

#include <gtest/gtest.h>

#include <map>

using namespace ostrel;

namespace {

// Checks that ProfileRows turns a profile's data and its recorded edits into RecordChange
// operations, and that ProfileRowsReader turns stored rows back into equal data. StoredRows
// applies each change to an in-memory map keyed by part and position, counts puts and removes,
// lists the member names written, and reads the map back through a reader. Each test first writes
// a whole profile with take(), then records edits such as listReplaced, appended or replaced on
// the same ProfileRows and applies the next take(), so positions learned by one take carry into
// the next. The last test compares the rows reader with ProfileData::fromJson on the same text,
// with note ink and photos inline or split off as members.
const Timestamp kTime = Timestamp::parse("2025-03-01T08:15:30.123456");

// Stored rows, as the store keeps them: by part and position, each with its members kept apart.
struct StoredRows {
    // text is the row's own JSON without its members; members maps each member name, such as "ink"
    // or "photos", to its separately stored text.
    struct Row {
        QByteArray text;
        QMap<QString, QByteArray> members;
    };
    // std::map orders keys by part name, then by position, so read() hands rows to the reader part
    // by part in ascending position.
    std::map<std::pair<QString, qint64>, Row> rows;
    // Counts only put and remove ops since the last resetCounts; removeAll is not counted, so a
    // whole rewrite shows up as puts alone.
    int puts = 0;
    int removes = 0;
    // Kept in write order with repeats, so three notes that each write ink and photos give six
    // entries.
    QStringList membersWritten;

    // Ops are applied in the order the change lists them, so a removeAll ahead of puts empties the
    // map before refilling it.
    void apply(const RecordChange &change)
    {
        using Kind = RecordChange::Op::Kind;
        for (const RecordChange::Op &op : change.ops()) {
            const std::pair<QString, qint64> place{op.part, op.position};
            switch (op.kind) {
            case Kind::removeAll:
                // Clears the rows of every part, not only op.part.
                rows.clear();
                break;
            case Kind::remove:
                ++removes;
                // Erasing a place that holds no row does nothing to the map but still counts as a
                // remove.
                rows.erase(place);
                break;
            case Kind::put: {
                ++puts;
                // operator[] creates an empty row for a new place, so one put either inserts a row
                // or overwrites the one there.
                Row &row = rows[place];
                row.text = op.text();
                // A member the op does not name as kept is dropped before the new members go in; a
                // kept member that the op does not rewrite stays as it was, which is how untouched
                // ink survives a put.
                row.members.removeIf([&](const auto &member) { return !op.keptMembers.contains(member.key()); });
                for (const RecordChange::Member &member : op.members) {
                    // insert replaces any member already stored under that name.
                    row.members.insert(member.name, member.text());
                    membersWritten.append(member.name);
                }
                break;
            }
            }
        }
    }

    // The data the rows hold, read as the service reads them.
    ProfileData read() const
    {
        ProfileRowsReader reader;
        for (const auto &[place, row] : rows) {
            // Members start empty and are filled from the row's map, each wrapped in a shared
            // StoredMember, the way the service hands stored rows to the reader.
            StoredRecord record{place.first, place.second, row.text, {}};
            for (auto it = row.members.constBegin(); it != row.members.constEnd(); ++it)
                record.members.append(std::pair(it.key(), std::make_shared<const StoredMember>(*it)));
            reader.add(record);
        }
        // The data comes out only after every row has been added.
        return reader.takeData();
    }
    void resetCounts()
    {
        // Only the counters are reset; the rows stay, so the next take applies on top of what is
        // already stored.
        puts = removes = 0;
        membersWritten.clear();
    }
};

Bookmark bookmark(int i)
{
    // i picks chapter 1 + i / 20 and verse 1 + i % 20 of "psa", so i = 45 gives chapter 3, verse 6
    // with id "b45"; with the fixed kTime, equal i gives equal bookmarks, which the expected lists
    // depend on.
    return Bookmark::create({"psa", 1 + i / 20, QString::number(1 + i % 20)}, std::nullopt, QString("b%1").arg(i), kTime);
}

Note inkedNote(int i)
{
    Handwriting ink;
    InkStroke stroke;
    // One stroke of two points and one photo, so each note has both an ink member and a photos
    // member to write.
    stroke.points = {{0.1, 0.2, 0.5}, {0.3, 0.4, 0.6}};
    ink.strokes = {stroke};
    return Note::create(QString("Note %1").arg(i), QString("Note %1").arg(i),
                        {.id = QString("n%1").arg(i), .ink = ink,
                         .photos = {NotePhoto{"1", 0.1, 0.2, 0.3, 0.4, "AAAA"}}, .createdAt = kTime,
                         .updatedAt = kTime});
}

// A profile with every kind of record, stored whole.
ProfileData profile(int bookmarks)
{
    // Every list and value of the profile is filled, so a whole take writes a row in every part.
    ProfileData data;
    for (int i = 0; i < bookmarks; ++i)
        data.bookmarks.append(bookmark(i));
    data.underlines = {Underline::create({"gen", 1, "1"}, HighlightColor::green, QString("u1"), kTime)};
    data.memos = {{"m1", {"jhn", 3, "16"}, "memo", kTime, kTime}};
    data.notes = {inkedNote(0), inkedNote(1), inkedNote(2)};
    data.deletedItems = {DeletionRecord{"bookmarks", "gone", kTime}};
    data.readingMarks = {ReadingMark{"gen", 1, true, kTime}, ReadingMark{"gen", 2, false, kTime}};
    data.lastPosition = ReadingPosition::create("psa", 119, QString("105"), 20.5, kTime);
    data.fontSize = 21;
    return data;
}

} // namespace

// A whole list replaced (a merge) writes the rows where the lists differ, and afterwards the rows
// hold exactly the new list, in its order.
TEST(ProfileRows, AReplacedListWritesOnlyWhereItDiffers)
{
    // Fifty bookmarks, so a shifted list has many rows that a careless diff would rewrite.
    const ProfileData start = profile(50);
    QList<Bookmark> reordered = start.bookmarks;
    // Takes the element at index 10 and puts it at index 40; elements 11 to 40 each move down one.
    reordered.move(10, 40);
    QList<Bookmark> duplicated = start.bookmarks;
    // A copy of element 30 goes in at index 5, so one id appears twice in the list.
    duplicated.insert(5, start.bookmarks[30]);
    const struct {
        const char *what;
        QList<Bookmark> after;
        int puts;    // at most
        int removes; // at most
    } cases[] = {
        {"unchanged", start.bookmarks, 0, 0},
        {"two appended", start.bookmarks + QList<Bookmark>{bookmark(100), bookmark(101)}, 2, 0},
        {"one replaced in place", [&] {
             QList<Bookmark> l = start.bookmarks;
             l[20] = Bookmark::create(l[20].reference, QString("a note"), l[20].id, kTime);
             return l;
         }(), 1, 0},
        {"one removed", [&] {
             QList<Bookmark> l = start.bookmarks;
             l.removeAt(25);
             return l;
         }(), 0, 1},
        {"a merge: some dropped, one newer, others appended", [&] {
             // Fifty trimmed to 45, then index 3 removed: six dropped in all; one replaced plus
             // three appended make four puts, so rows after index 3 are expected to stay unwritten
             // even though their list index shifts.
             QList<Bookmark> l = start.bookmarks.mid(0, 45);
             l.removeAt(3);
             l[7] = Bookmark::create(l[7].reference, QString("newer"), l[7].id, kTime);
             l += QList<Bookmark>{bookmark(200), bookmark(201), bookmark(202)};
             return l;
         }(), 4, 6},
        {"one moved later", reordered, 50, 50},
        {"a key twice", duplicated, 50, 50},
        {"all gone", {}, 0, 50},
        {"new between", [&] {
             QList<Bookmark> l = start.bookmarks;
             l.insert(10, bookmark(300));
             return l;
         }(), 41, 40},
    };
    // Each case starts from a fresh ProfileRows and store, so no case sees the rows of another.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProfileRows rows = ProfileRows::wholeNext();
        StoredRows stored;
        // The first take writes the whole profile; the read-back check guards the rest of the
        // case.
        stored.apply(rows.take(start));
        ASSERT_EQ(stored.read(), start);
        stored.resetCounts();

        // The edit is recorded from the old and new lists; the take that follows is still given
        // start, so the new bookmarks reach the rows only through this recorded edit.
        rows.listReplaced(start.bookmarks, c.after);
        stored.apply(rows.take(start));
        EXPECT_EQ(stored.read().bookmarks, c.after);
        EXPECT_LE(stored.puts, c.puts);
        EXPECT_LE(stored.removes, c.removes);

        // The positions kept follow: an edit after it lands where it should.
        rows.appended(bookmark(999));
        stored.apply(rows.take(start));
        EXPECT_EQ(stored.read().bookmarks, c.after + QList<Bookmark>{bookmark(999)});
    }
}

// A note's ink and photos are written apart from it, and only when they changed: a note read
// with its ink left in the store and changed in its text leaves its ink where it is.
TEST(ProfileRows, InkAndPhotosAreWrittenOnlyWhenTheyChanged)
{
    const ProfileData start = profile(3);
    ProfileRows rows = ProfileRows::wholeNext();
    StoredRows stored;
    stored.apply(rows.take(start));
    // The whole write puts each note's ink and photos as members, in note order.
    EXPECT_EQ(stored.membersWritten, (QStringList{"ink", "photos", "ink", "photos", "ink", "photos"}));
    for (const auto &[place, row] : stored.rows) {
        if (place.first == "notes") {
            // The note row text must not carry the keys that went into members.
            EXPECT_FALSE(row.text.contains("\"ink\"")) << row.text.constData();
            EXPECT_FALSE(row.text.contains("\"photos\"")) << row.text.constData();
        }
    }

    // Read back: ink and photos stand for what is stored until they are changed.
    ProfileRowsReader reader;
    // Builds the reader as StoredRows::read does, but keeps it so its positions can be taken as
    // well.
    for (const auto &[place, row] : stored.rows) {
        StoredRecord record{place.first, place.second, row.text, {}};
        for (auto it = row.members.constBegin(); it != row.members.constEnd(); ++it)
            record.members.append(std::pair(it.key(), std::make_shared<const StoredMember>(*it)));
        reader.add(record);
    }
    const ProfileData read = reader.takeData();
    // A ProfileRows built from the positions read aims later edits at the rows already stored
    // instead of rewriting them all.
    rows = ProfileRows(reader.takePositions());
    // The ink is left in the store and read only on use.
    ASSERT_TRUE(read.notes[0].ink.isStored());
    stored.resetCounts();

    const Note before = read.notes[0];
    // Only the text changes; the ink and photos come along unread.
    const Note retitled = before.copyWith("Retitled", "Retitled", {});
    rows.replaced(0, before, retitled);
    Note inked = read.notes[1].copyWith("Inked", "Inked", {});
    // Dereferencing the ink reads it, and the extra stroke makes it differ from what is stored.
    inked.ink->strokes.append(InkStroke{});
    rows.replaced(1, read.notes[1], inked);
    // An empty ink and an empty photo list, so both members must go from the store.
    const Note bare = read.notes[2].copyWith("Bare", "Bare", {}, std::optional<Handwriting>(), std::nullopt,
                                              QList<NotePhoto>());
    rows.replaced(2, read.notes[2], bare);
    ProfileData now = read;
    now.notes = {retitled, inked, bare};
    stored.apply(rows.take(now));
    // Only the second note's changed ink is written; the first keeps its stored members and the
    // third writes none.
    EXPECT_EQ(stored.membersWritten, QStringList{"ink"}) << "only the changed ink";
    // One put per note row, even for the note whose members did not change.
    EXPECT_EQ(stored.puts, 3);
    EXPECT_EQ(stored.read(), now);
    // The bare note's put keeps no members, so StoredRows' removeIf drops both.
    EXPECT_TRUE(stored.rows.at({"notes", 2}).members.isEmpty()) << "ink and photos removed go";
}

// Rows read back give what the careful reader gives for the data's whole text, the same records
// or the same error, whether a note's ink and photos are kept apart or not.
TEST(ProfileRows, RowsReadAsTheWholeTextReads)
{
    const std::string t = R"("2025-03-01T08:15:30.123")";
    // A null second column means the text of profile(30) dumped from toJson; the other texts cover
    // empty input, nulls, integers where doubles are kept, unknown parts and several malformed
    // values.
    const char *const cases[][2] = {
        {"a profile", nullptr},
        {"empty", "{}"},
        {"nulls for every list", R"({"bookmarks":null,"underlines":null,"notes":null,"lastPosition":null})"},
        {"integers for numbers", R"({"fontSize":20,"lastPosition":{"bookId":"gen","chapter":1,"scrollOffset":3,"timestamp":"2025-03-01T08:15:30.123"}})"},
        {"parts it does not know", R"({"later":[1,2],"fontSize":19.5})"},
        {"chapter as 1.0", R"({"bookmarks":[{"id":"b","reference":{"bookId":"gen","chapter":1.0,"verse":"3"},"createdAt":"2025-03-01T08:15:30.123"}]})"},
        {"a point too short", R"({"notes":[{"id":"n","title":"","content":"","spans":[],"ink":{"strokes":[{"points":[[0.5]]}]},"createdAt":"2025-03-01T08:15:30.123","updatedAt":"2025-03-01T08:15:30.123"}]})"},
        {"a bad time", R"({"deletedItems":[{"collection":"notes","itemId":"x","deletedAt":"yesterday"}]})"},
        {"list item not an object", R"({"bookmarks":[1]})"},
        {"list not an array", R"({"readingMarks":{}})"},
        {"font size as text", R"({"fontSize":"18"})"},
        {"position not an object", R"({"lastPosition":[1]})"},
        {"a colour beyond 64 bits", R"({"notes":[{"id":"n","title":"","content":"","spans":[{"colorValue":99999999999999999999}],"createdAt":"2025-03-01T08:15:30.123","updatedAt":"2025-03-01T08:15:30.123"}]})"},
    };
    // Each case runs twice, once with notes whole and once with ink and photos split into members.
    for (const bool apart : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c[0]) + (apart ? ", ink and photos apart" : ""));
            const QByteArray text = c[1] ? QByteArray(c[1]) : json::dump(profile(30).toJson());
            const Json whole = json::parse(text);
            std::string carefulError, rowsError;
            std::optional<ProfileData> careful, fromRows;
            try {
                careful = ProfileData::fromJson(whole);
            } catch (const StoredDataError &e) {
                carefulError = e.what();
            }
            try {
                ProfileRowsReader reader;
                // Rows are built as the store holds them: an array part gives one record per
                // element at its index, any other value one record at kValuePosition.
                for (auto part = whole.begin(); part != whole.end(); ++part) {
                    const QString name = qs(part.key());
                    if (!part->is_array()) {
                        reader.add(StoredRecord{name, RecordChange::kValuePosition, json::dump(*part), {}});
                        continue;
                    }
                    for (size_t i = 0; i < part->size(); ++i) {
                        Json row = (*part)[i];
                        StoredRecord record{name, qint64(i), {}, {}};
                        for (const char *member : {"ink", "photos"}) {
                            // Only note rows that are objects and hold the member are split;
                            // anything else stays in the row text.
                            if (apart && name == "notes" && row.is_object() && row.contains(member)) {
                                record.members.append(std::pair(
                                    QString(member), std::make_shared<const StoredMember>(json::dump(row.at(member)))));
                                row.erase(member);
                            }
                        }
                        record.text = json::dump(row);
                        reader.add(record);
                    }
                }
                // Errors in member texts surface only when a member is first used, so the loop
                // below forces them inside the try.
                fromRows = reader.takeData();
                // Ink and photos kept apart are read, and checked, when first used.
                for (const Note &note : fromRows->notes) {
                    (void)note.ink.has_value();
                    (void)note.photos.size();
                }
            } catch (const StoredDataError &e) {
                rowsError = e.what();
            }
            // The one case where the two readers differ: the whole text fails, while rows with the
            // ink apart give the note without ink.
            if (apart && std::string(c[0]) == "a point too short") {
                // An ink that cannot be read shows as none; the rest of the note is read.
                EXPECT_FALSE(carefulError.empty());
                ASSERT_TRUE(fromRows);
                EXPECT_FALSE(fromRows->notes[0].ink.has_value());
                continue;
            }
            // Both readers must fail with the same message, or both succeed with equal data.
            EXPECT_EQ(rowsError, carefulError);
            EXPECT_EQ(fromRows, careful);
        }
    }
}
