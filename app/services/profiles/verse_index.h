#pragma once

// The records of each verse, for a list of records that carry a `reference`, so that a verse is
// answered in constant time however long the list. A change of one record changes the index for
// that record only; a list changed in ways not told is read again with `rebuild`.

#include "app/models/verse_reference.h"

#include <QHash>
#include <QList>

#include <optional>

namespace ostrel {

template <class Record>
class VerseIndex {
public:
    void rebuild(const QList<Record> &records)
    {
        m_byVerse.clear();
        m_byVerse.reserve(records.size());
        for (const Record &record : records)
            m_byVerse[record.reference].append(record);
    }

    // A record appended to the end of the list.
    void append(const Record &record) { m_byVerse[record.reference].append(record); }
    // The verse's first record replaced in place.
    void replaceFirst(const Record &record)
    {
        QList<Record> &records = m_byVerse[record.reference];
        if (records.isEmpty())
            records.append(record);
        else
            records.first() = record;
    }
    // Every record of the verse removed.
    void removeVerse(const VerseReference &reference) { m_byVerse.remove(reference); }
    // The verse's records for which `matches` holds removed.
    template <class Matches>
    void removeIf(const VerseReference &reference, Matches matches)
    {
        const auto it = m_byVerse.find(reference);
        if (it == m_byVerse.end())
            return;
        it->removeIf(matches);
        if (it->isEmpty())
            m_byVerse.erase(it);
    }

    // The verse's records, in list order.
    QList<Record> records(const VerseReference &reference) const { return m_byVerse.value(reference); }
    std::optional<Record> first(const VerseReference &reference) const
    {
        const auto it = m_byVerse.constFind(reference);
        if (it == m_byVerse.constEnd() || it->isEmpty())
            return std::nullopt;
        return it->first();
    }
    bool contains(const VerseReference &reference) const { return m_byVerse.contains(reference); }

private:
    QHash<VerseReference, QList<Record>> m_byVerse;
};

} // namespace ostrel
