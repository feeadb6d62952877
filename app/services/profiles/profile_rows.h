#pragma once

// A profile's data as the preferences store keeps it: a record set (record_set.h) under
// "profile_data_" + id, one part per field of ProfileData with its JSON key as name ("bookmarks",
// "underlines", "memos", "notes", "deletedItems", "readingMarks" as lists of rows, one row per
// record; "lastPosition" and "fontSize" as single values). Read back as one JSON text, the set is
// the data's JSON form. A note's ink and photos are kept apart from its row, so that the note is
// read without them (they are read on first use) and rewritten without them when they did not
// change.
//
// ProfileRows keeps where each record of the active data is stored (the position of every list
// item's row, in step with the lists) and gathers the row changes that bring the store in step
// with each change of the data: a bookmark added is one row written, whatever the profile holds.
// ProfileRowsReader builds the data and those positions from the stored rows.

#include "app/models/profile_data.h"
#include "app/platform/record_set.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <memory>

namespace ostrel {

class FastJsonReader;

class ProfileRows {
public:
    enum class List { bookmarks, underlines, memos, notes, deletedItems, readingMarks };
    static constexpr int kLists = 6;
    using Positions = std::array<QList<qint64>, kLists>;

    static QString partOf(List list);

    ProfileRows() = default;
    explicit ProfileRows(Positions positions) : m_positions(std::move(positions)) {}
    // Rows for data read from a plain text, not a record set yet: the next change writes it whole.
    static ProfileRows wholeNext();

    // The record appended at the end of its list.
    template <class T>
    void appended(const T &record);
    // The record at `index` of its list replaced by `record`.
    template <class T>
    void replaced(qsizetype index, const T &before, const T &record);
    // The records at these indices (ascending, counted before the removal) removed.
    void removed(List list, const QList<qsizetype> &indices);
    // A whole list replaced: rows are written where the lists differ.
    template <class T>
    void listReplaced(const QList<T> &before, const QList<T> &after);
    void positionChanged(const std::optional<ReadingPosition> &position);
    void fontSizeChanged(double fontSize);
    // Every list replaced where it differs, and the values where they differ.
    void dataReplaced(const ProfileData &before, const ProfileData &after);

    // The changes gathered since the last take, for `data` (the data as it is now).
    RecordChange take(const ProfileData &data);

private:
    template <class T>
    void put(qint64 position, const T &record, const T *before);
    QList<qint64> &positionsOf(List list) { return m_positions[size_t(list)]; }

    Positions m_positions;
    RecordChange m_change;
    bool m_wholeNext = false;
};

// Builds a profile's data from its stored rows, one row at a time (on the store's thread).
// Fails as ProfileData::fromJson of the set's JSON text would.
class ProfileRowsReader {
public:
    ProfileRowsReader();
    ~ProfileRowsReader();
    ProfileRowsReader(const ProfileRowsReader &) = delete;
    ProfileRowsReader &operator=(const ProfileRowsReader &) = delete;

    void add(const StoredRecord &record);

    ProfileData takeData() { return std::move(m_data); }
    ProfileRows::Positions takePositions() { return std::move(m_positions); }

private:
    template <class T>
    void addRecord(const StoredRecord &record, QList<T> &list, ProfileRows::List which);
    void addNote(const StoredRecord &record);
    // The row's JSON, read by the fast parser (the careful one where the fast one refuses it),
    // handed to `read`.
    template <class Read>
    auto parse(const QByteArray &text, const QString &source, Read read);

    ProfileData m_data;
    ProfileRows::Positions m_positions;
    std::unique_ptr<FastJsonReader> m_reader;
    QByteArray m_scratch; // a row's text with the fast parser's padding after it
};

} // namespace ostrel
