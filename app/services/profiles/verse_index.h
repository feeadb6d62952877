#pragma once

// Where the records of one verse sit in a list of records that carry a `reference`, so that
// a verse is answered in constant time however long the list.

#include "app/models/verse_reference.h"

#include <QHash>
#include <QList>

namespace ostrel {

template <class Record>
class VerseIndex {
public:
    void rebuild(const QList<Record> &records)
    {
        m_positions.clear();
        m_positions.reserve(records.size());
        for (qsizetype i = 0; i < records.size(); ++i)
            m_positions[records[i].reference].append(i);
    }

    // The positions of the verse's records, in list order.
    QList<qsizetype> positions(const VerseReference &reference) const { return m_positions.value(reference); }
    bool contains(const VerseReference &reference) const { return m_positions.contains(reference); }

private:
    QHash<VerseReference, QList<qsizetype>> m_positions;
};

} // namespace ostrel
