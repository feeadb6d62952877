/*
 * Turns each change to a profile's data into row writes and removals, and rebuilds the data from
 * stored rows. ProfileRows keeps one position list per record list, in step with that list. Each
 * change call (appended, replaced, removed, listReplaced, the value setters) adds to one
 * RecordChange, and take hands it over. After wholeNext, take instead clears the set and writes
 * every row from scratch. ProfileRowsReader is fed rows one by one through add, which picks the
 * list by part name, parses the row and records its position, so the reader's positions can seed a
 * ProfileRows for the loaded data.
 */
#include "app/services/profiles/profile_rows.h"

#include "app/core/fast_json.h"
#include "app/core/json.h"
#include "app/models/record_json.h"

#include <QHash>

#include <deque>
#include <limits>

namespace ostrel {

namespace {

// Which list a record belongs to, and what tells one record from another when a list is replaced
// whole (a merge): the same key at the same place is the same row, written again if it changed.
template <class T>
struct ProfileRowOf;
template <>
struct ProfileRowOf<Bookmark> {
    static constexpr ProfileRows::List list = ProfileRows::List::bookmarks;
    static QString key(const Bookmark &r) { return r.id; }
};
template <>
struct ProfileRowOf<Underline> {
    static constexpr ProfileRows::List list = ProfileRows::List::underlines;
    static QString key(const Underline &r) { return r.id; }
};
template <>
struct ProfileRowOf<VerseMemo> {
    static constexpr ProfileRows::List list = ProfileRows::List::memos;
    static QString key(const VerseMemo &r) { return r.id; }
};
template <>
struct ProfileRowOf<Note> {
    static constexpr ProfileRows::List list = ProfileRows::List::notes;
    static QString key(const Note &r) { return r.id; }
};
template <>
struct ProfileRowOf<DeletionRecord> {
    static constexpr ProfileRows::List list = ProfileRows::List::deletedItems;
    // The key joins collection and item id: collection "notes" with item "n1" gives "notes:n1".
    static QString key(const DeletionRecord &r) { return r.collection + u':' + r.itemId; }
};
template <>
struct ProfileRowOf<ReadingMark> {
    static constexpr ProfileRows::List list = ProfileRows::List::readingMarks;
    // Book id "b" and chapter 3 give the key "b:3".
    static QString key(const ReadingMark &r) { return r.bookId + u':' + QString::number(r.chapter); }
};

const QString kLastPosition = QStringLiteral("lastPosition");
const QString kFontSize = QStringLiteral("fontSize");
const QString kInk = QStringLiteral("ink");
const QString kPhotos = QStringLiteral("photos");

// Surrounding whitespace is ignored, so " null\n" also counts as null.
bool isNullRow(const QByteArray &text)
{
    return text.trimmed() == "null";
}

// A JSON text read by the fast parser, or by the careful one where the fast one refuses it.
template <class Read>
auto readStoredJson(const QByteArray &text, const QString &source, Read read)
{
    // Only the document's construction is inside the try, so a syntax refusal falls back to
    // json::parse. Errors thrown by `read` itself reach the caller. `read` takes either JSON type,
    // hence the `auto` parameters of the lambdas passed to it.
    std::optional<FastJsonDocument> document;
    try {
        document.emplace(text, source);
    } catch (const JsonSyntaxError &) {
        return read(json::parse(text, source));
    }
    return read(document->root());
}

std::optional<Handwriting> inkFrom(const QByteArray &text)
{
    // Stored null means no handwriting; any other value must be an object, or requireObject
    // throws.
    return readStoredJson(text, kInk, [](const auto &json) -> std::optional<Handwriting> {
        if (json.is_null())
            return std::nullopt;
        return Handwriting::fromJson(json::requireObject(json, "ink"));
    });
}

QList<NotePhoto> photosFrom(const QByteArray &text)
{
    // Null stands for no photos; anything else that is not an array throws.
    return readStoredJson(text, kPhotos, [](const auto &json) {
        if (json.is_null())
            return QList<NotePhoto>();
        if (!json.is_array())
            throw JsonTypeError("photos", "an array");
        return json::parseList<NotePhoto>(json, "photos", [](const auto &item) { return NotePhoto::fromJson(item); });
    });
}

} // namespace

QString ProfileRows::partOf(List list)
{
    // Indexed by the enum's value, so this order must match the order of ProfileRows::List.
    static const QString names[kLists] = {QStringLiteral("bookmarks"),    QStringLiteral("underlines"),
                                          QStringLiteral("memos"),        QStringLiteral("notes"),
                                          QStringLiteral("deletedItems"), QStringLiteral("readingMarks")};
    return names[size_t(list)];
}

ProfileRows ProfileRows::wholeNext()
{
    ProfileRows rows;
    // Positions stay empty; take fills them when it writes the data whole.
    rows.m_wholeNext = true;
    return rows;
}

template <class T>
void ProfileRows::put(qint64 position, const T &record, const T *before)
{
    const QString part = partOf(ProfileRowOf<T>::list);
    // Each of ink and photos falls into one of three cases. It is kept when it is still the stored
    // value and equals `before`'s. It is written as a member when it is stored but changed, or
    // present. Otherwise nothing is written, e.g. a new note without ink.
    if constexpr (std::is_same_v<T, Note>) {
        // Ink and photos go apart; what is still the stored value stays where it is.
        QList<RecordChange::Member> members;
        QStringList kept;
        if (record.ink.isStored() && before && record.ink.sameAs(before->ink))
            kept.append(kInk);
        else if (record.ink.isStored() || record.ink)
            members.append({kInk, [note = record] { return note.ink ? json::dump(note.ink->toJson()) : QByteArray("null"); }});
        if (record.photos.isStored() && before && record.photos.sameAs(before->photos))
            kept.append(kPhotos);
        else if (record.photos.isStored() || !record.photos.isEmpty())
            members.append({kPhotos, [note = record] { return json::dump(json::listJson(note.photos.get())); }});
        // Each lambda holds its own copy of the record and makes the JSON text only when called.
        m_change.put(
            part, position, [note = record] { return json::dump(note.toJsonWithoutInkAndPhotos()); }, std::move(members),
            std::move(kept));
    } else {
        m_change.put(part, position, [item = record] { return json::dump(item.toJson()); });
    }
}

template <class T>
void ProfileRows::appended(const T &record)
{
    if (m_wholeNext)
        return;
    QList<qint64> &positions = positionsOf(ProfileRowOf<T>::list);
    // New rows go one past the last position: positions [0, 4] give 5, an empty list gives 0. The
    // positions therefore stay ascending.
    const qint64 position = positions.isEmpty() ? 0 : positions.last() + 1;
    positions.append(position);
    // With no `before`, no member counts as kept, so ink and photos are written whenever present.
    put(position, record, static_cast<const T *>(nullptr));
}

template <class T>
void ProfileRows::replaced(qsizetype index, const T &before, const T &record)
{
    if (m_wholeNext)
        return;
    // `index` must be valid in the current list; the row keeps its position.
    put(positionsOf(ProfileRowOf<T>::list).at(index), record, &before);
}

void ProfileRows::removed(List list, const QList<qsizetype> &indices)
{
    if (m_wholeNext)
        return;
    QList<qint64> &positions = positionsOf(list);
    // Rows go first, while the indices still match the positions. Positions are then dropped from
    // the highest index down, so earlier indices stay valid: indices [1, 3] on [0, 2, 5, 7] remove
    // rows 2 and 7 and leave [0, 5].
    for (const qsizetype index : indices)
        m_change.remove(partOf(list), positions.at(index));
    for (auto it = indices.crbegin(); it != indices.crend(); ++it)
        positions.removeAt(*it);
}

template <class T>
void ProfileRows::listReplaced(const QList<T> &before, const QList<T> &after)
{
    if (m_wholeNext)
        return;
    const QString part = partOf(ProfileRowOf<T>::list);
    QList<qint64> &positions = positionsOf(ProfileRowOf<T>::list);
    const qsizetype count = before.size();
    // Without one position per old record the walk below cannot map records to rows.
    if (positions.size() != count) {
        // Out of step (never expected): the list is written anew.
        for (const qint64 position : std::as_const(positions))
            m_change.remove(part, position);
        positions.clear();
        for (const T &record : after)
            appended(record);
        return;
    }
    // Records kept in the same order keep their rows; a record whose key comes later in the old
    // list than where the walk has got to is written anew after the last row kept.
    QHash<QString, std::deque<qsizetype>> byKey;
    byKey.reserve(count);
    // Each key maps to its old indices in ascending order, so duplicate keys are matched front to
    // back.
    for (qsizetype i = 0; i < count; ++i)
        byKey[ProfileRowOf<T>::key(before[i])].push_back(i);
    QList<qint64> next;
    next.reserve(after.size());
    qsizetype cursor = 0;     // the first old record not walked past
    qint64 last = -1;         // the position of the last row placed
    bool inOrder = true;      // false once a new row finds no room: every later one is written anew
    const auto removeUpTo = [&](qsizetype end) {
        for (; cursor < end; ++cursor)
            m_change.remove(part, positions[cursor]);
    };
    for (const T &record : after) {
        if (inOrder) {
            std::optional<qsizetype> found;
            if (const auto it = byKey.find(ProfileRowOf<T>::key(record)); it != byKey.end()) {
                // Old indices behind the cursor can no longer be matched in order and are dropped.
                while (!it->empty() && it->front() < cursor)
                    it->pop_front();
                if (!it->empty()) {
                    found = it->front();
                    it->pop_front();
                }
            }
            if (found) {
                // Old records skipped between the cursor and the match are removed; the match
                // keeps its row and is rewritten only if it changed.
                removeUpTo(*found);
                cursor = *found + 1;
                if (!(before[*found] == record))
                    put(positions[*found], record, &before[*found]);
                last = positions[*found];
                next.append(last);
                continue;
            }
            // An unmatched record needs a free position after `last` and before the next old row.
            // Old A, B, C at 0, 1, 2 and new A, X, C: A keeps 0, X finds no room below 1. So B and
            // C are removed, X is put at 1 and C is written anew at 2. With old rows at 0 and 5, X
            // would simply take 1.
            const qint64 room = cursor < count ? positions[cursor] : std::numeric_limits<qint64>::max();
            if (last + 1 >= room) {
                inOrder = false;
                removeUpTo(count);
            }
        }
        last += 1;
        put(last, record, static_cast<const T *>(nullptr));
        next.append(last);
    }
    // Old records after the last match have no place in the new list.
    removeUpTo(count);
    positions = std::move(next);
}

void ProfileRows::positionChanged(const std::optional<ReadingPosition> &position)
{
    if (m_wholeNext)
        return;
    // A single value is stored at the value position; no position is stored as null.
    m_change.put(kLastPosition, RecordChange::kValuePosition,
                 [position] { return position ? json::dump(position->toJson()) : QByteArray("null"); });
}

void ProfileRows::fontSizeChanged(double fontSize)
{
    if (m_wholeNext)
        return;
    m_change.put(kFontSize, RecordChange::kValuePosition, [fontSize] { return json::dump(Json(fontSize)); });
}

void ProfileRows::dataReplaced(const ProfileData &before, const ProfileData &after)
{
    listReplaced(before.bookmarks, after.bookmarks);
    listReplaced(before.underlines, after.underlines);
    listReplaced(before.memos, after.memos);
    listReplaced(before.notes, after.notes);
    listReplaced(before.deletedItems, after.deletedItems);
    listReplaced(before.readingMarks, after.readingMarks);
    // The values are written only when they differ; the lists are compared by listReplaced itself.
    if (before.lastPosition != after.lastPosition)
        positionChanged(after.lastPosition);
    if (before.fontSize != after.fontSize)
        fontSizeChanged(after.fontSize);
}

RecordChange ProfileRows::take(const ProfileData &data)
{
    // The usual case: hand over what was gathered and start empty.
    if (!m_wholeNext)
        return std::exchange(m_change, RecordChange());
    // Every row from scratch, in place of the plain text the data was read from.
    m_wholeNext = false;
    m_change = RecordChange();
    // Every stored row goes, so no row of the old layout remains beside the new ones.
    m_change.removeAll();
    m_positions = {};
    const auto all = [this](const auto &list) {
        for (const auto &record : list)
            appended(record);
    };
    all(data.bookmarks);
    all(data.underlines);
    all(data.memos);
    all(data.notes);
    all(data.deletedItems);
    all(data.readingMarks);
    // Both values are always written here, even when unset or unchanged.
    positionChanged(data.lastPosition);
    fontSizeChanged(data.fontSize);
    return std::exchange(m_change, RecordChange());
}

// The template bodies exist only in this file, so only these record types and members can be
// called from elsewhere.
template void ProfileRows::appended(const Bookmark &);
template void ProfileRows::appended(const Underline &);
template void ProfileRows::appended(const Note &);
template void ProfileRows::appended(const DeletionRecord &);
template void ProfileRows::appended(const ReadingMark &);
template void ProfileRows::replaced(qsizetype, const Underline &, const Underline &);
template void ProfileRows::replaced(qsizetype, const Note &, const Note &);
template void ProfileRows::listReplaced(const QList<Note> &, const QList<Note> &);

ProfileRowsReader::ProfileRowsReader() : m_reader(std::make_unique<FastJsonReader>()) {}

ProfileRowsReader::~ProfileRowsReader() = default;

template <class Read>
auto ProfileRowsReader::parse(const QByteArray &text, const QString &source, Read read)
{
    // Read from a buffer used again and again, with room for the fast parser after the text.
    m_scratch.resize(0);
    m_scratch.reserve(text.size() + qsizetype(simdjson::SIMDJSON_PADDING));
    m_scratch.append(text);
    try {
        // A refused text is parsed again from `text`, not from the padded copy.
        return read(m_reader->read(m_scratch, source));
    } catch (const JsonSyntaxError &) {
        return read(json::parse(text, source));
    }
}

template <class T>
void ProfileRowsReader::addRecord(const StoredRecord &record, QList<T> &list, ProfileRows::List which)
{
    const std::string part = record.part.toStdString();
    // Stored as one value, a list part is read the way fromJson reads a non-array: null leaves the
    // list empty, anything else throws.
    if (record.position == RecordChange::kValuePosition) {
        // The list stored as one value: only null stands for an empty list.
        if (!isNullRow(record.wholeText()))
            throw JsonTypeError(part, "an array");
        return;
    }
    list.append(parse(record.wholeText(), record.part, [&part](const auto &json) {
        if (!json.is_object())
            throw JsonTypeError(part + "[]", "an object");
        return T::fromJson(json);
    }));
    // Appended only after the parse succeeds, so a throwing row leaves list and positions the same
    // length.
    m_positions[size_t(which)].append(record.position);
}

void ProfileRowsReader::addNote(const StoredRecord &record)
{
    if (record.position == RecordChange::kValuePosition) {
        if (!isNullRow(record.wholeText()))
            throw JsonTypeError("notes", "an array");
        return;
    }
    std::shared_ptr<const StoredMember> ink;
    std::shared_ptr<const StoredMember> photos;
    QList<std::pair<QString, QByteArray>> others; // members kept apart for their length alone
    for (const auto &[name, member] : record.members) {
        if (name == kInk)
            ink = member;
        else if (name == kPhotos)
            photos = member;
        else
            others.append({name, member->text()});
    }
    // Members other than ink and photos are merged back into the note's text before parsing, so
    // fromJson sees them as usual.
    const QByteArray text = others.isEmpty() ? record.text : withMembers(record.text, others);
    Note note = parse(text, record.part, [](const auto &json) {
        if (!json.is_object())
            throw JsonTypeError("notes[]", "an object");
        return Note::fromJson(json);
    });
    // Ink and photos are read when first used.
    if (ink)
        note.ink = NoteInk::stored([ink] { return ink->text(); }, &inkFrom);
    if (photos)
        note.photos = NotePhotos::stored([photos] { return photos->text(); }, &photosFrom);
    m_data.notes.append(std::move(note));
    m_positions[size_t(ProfileRows::List::notes)].append(record.position);
}

void ProfileRowsReader::add(const StoredRecord &record)
{
    using List = ProfileRows::List;
    const QString &part = record.part;
    // The part name picks the list; rows of an unknown part are skipped.
    if (part == ProfileRows::partOf(List::bookmarks)) {
        addRecord(record, m_data.bookmarks, List::bookmarks);
    } else if (part == ProfileRows::partOf(List::underlines)) {
        addRecord(record, m_data.underlines, List::underlines);
    } else if (part == ProfileRows::partOf(List::memos)) {
        addRecord(record, m_data.memos, List::memos);
    } else if (part == ProfileRows::partOf(List::notes)) {
        addNote(record);
    } else if (part == ProfileRows::partOf(List::deletedItems)) {
        addRecord(record, m_data.deletedItems, List::deletedItems);
    } else if (part == ProfileRows::partOf(List::readingMarks)) {
        addRecord(record, m_data.readingMarks, List::readingMarks);
    } else if (part == kLastPosition) {
        // A row inside a list here cannot stand for the position, so it throws; null leaves the
        // default.
        if (record.position != RecordChange::kValuePosition)
            throw JsonTypeError("lastPosition", "an object");
        const QByteArray text = record.wholeText();
        if (isNullRow(text))
            return;
        m_data.lastPosition = parse(text, part, [](const auto &json) {
            return ReadingPosition::fromJson(json::requireObject(json, "lastPosition"));
        });
    } else if (part == kFontSize) {
        // As for the position, a list row or a non-number throws, and null keeps the default font
        // size.
        if (record.position != RecordChange::kValuePosition)
            throw JsonTypeError("fontSize", "a number");
        const QByteArray text = record.wholeText();
        if (isNullRow(text))
            return;
        m_data.fontSize = parse(text, part, [](const auto &json) {
            if (!json.is_number())
                throw JsonTypeError("fontSize", "a number");
            return json::detail::number(json);
        });
    }
    // Parts this version does not know stay stored as they are.
}

} // namespace ostrel
