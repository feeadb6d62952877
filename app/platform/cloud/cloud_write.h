#pragma once

// The writes of one atomic commit to the database.
//
//   CloudWriteBatch batch;
//   batch.mergeSet("users/u1/notes/n1", fields);   // named leaf fields only; the rest stays
//   batch.remove("users/u1/notes/n2");
//   co_await store.commit(batch);

#include "app/platform/cloud/cloud_value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrel {

struct CloudWrite {
    enum class Kind {
        set,      // replaces the whole document, creating it when missing
        mergeSet, // writes the leaf fields given (a nested map is merged key by key), creating when missing
        update,   // replaces the top-level fields given; fails with "not-found" on a missing document
        remove,   // deletes the document; nothing happens when it is missing
    };

    Kind kind = Kind::set;
    QString path;
    CloudValue::Map fields;

    bool operator==(const CloudWrite &) const = default;
};

class CloudWriteBatch {
public:
    void set(QString path, CloudValue::Map fields) { add(CloudWrite::Kind::set, std::move(path), std::move(fields)); }
    void mergeSet(QString path, CloudValue::Map fields) { add(CloudWrite::Kind::mergeSet, std::move(path), std::move(fields)); }
    void update(QString path, CloudValue::Map fields) { add(CloudWrite::Kind::update, std::move(path), std::move(fields)); }
    void remove(QString path) { add(CloudWrite::Kind::remove, std::move(path), {}); }
    void append(CloudWrite write) { m_writes.append(std::move(write)); }

    const QList<CloudWrite> &writes() const { return m_writes; }
    qsizetype size() const { return m_writes.size(); }
    bool isEmpty() const { return m_writes.isEmpty(); }

private:
    void add(CloudWrite::Kind kind, QString path, CloudValue::Map fields);
    QList<CloudWrite> m_writes;
};

// The paths of the fields a merge-set writes: every leaf of the map, a nested map's keys
// below it; an empty map counts as a leaf; write markers are left out (they are applied as
// transforms). Each path is its segments.
QList<QStringList> leafFieldPaths(const CloudValue::Map &fields);

} // namespace ostrel
