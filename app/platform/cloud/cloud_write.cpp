/*
 * Records writes for a batch and lists the field paths a merge-set names, walking nested maps and
 * skipping write markers.
 */
#include "app/platform/cloud/cloud_write.h"

namespace ostrel {

void CloudWriteBatch::add(CloudWrite::Kind kind, QString path, CloudValue::Map fields)
{
    m_writes.append(CloudWrite{kind, std::move(path), std::move(fields)});
}

namespace {

void collectLeaves(const CloudValue::Map &fields, const QStringList &prefix, QList<QStringList> &out)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const QStringList path = prefix + QStringList{it.key()};
        if (it->isWriteMarker())
            continue;
        // A non-empty map is walked into, while an empty one is a leaf: {"a": {"b": 1, "c": {}}}
        // gives ["a","b"] and ["a","c"].
        if (it->isMap() && !it->asMap().isEmpty())
            collectLeaves(it->asMap(), path, out);
        else
            out.append(path);
    }
}

} // namespace

QList<QStringList> leafFieldPaths(const CloudValue::Map &fields)
{
    QList<QStringList> out;
    collectLeaves(fields, {}, out);
    return out;
}

} // namespace ostrel
