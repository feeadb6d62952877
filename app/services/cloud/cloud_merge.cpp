#include "app/services/cloud/cloud_merge.h"

#include "app/services/cloud/user_cloud_layout.h"

#include <QHash>

namespace ostrel {

namespace {

QString deletionKey(const QString &collection, const QString &itemId)
{
    return collection + u':' + itemId;
}

// One record per collection and item: the later deletion wins, the one seen first (the
// local one) on equal times. Local keys come first, then keys only the cloud has.
QList<DeletionRecord> mergeDeletions(const QList<DeletionRecord> &local, const QList<DeletionRecord> &cloud)
{
    QList<DeletionRecord> out;
    QHash<QString, qsizetype> indexOf;
    for (const QList<DeletionRecord> *side : {&local, &cloud}) {
        for (const DeletionRecord &record : *side) {
            const QString key = deletionKey(record.collection, record.itemId);
            const auto found = indexOf.constFind(key);
            if (found == indexOf.cend()) {
                indexOf.insert(key, out.size());
                out.append(record);
            } else if (record.deletedAt.isAfter(out[*found].deletedAt)) {
                out[*found] = record;
            }
        }
    }
    return out;
}

// Merges one collection. Surviving local items keep their order (some replaced by newer or
// equally new cloud copies), then cloud items whose ids were not local, in cloud order.
template <class Item>
QList<Item> mergeById(const QList<Item> &local, const QList<Item> &cloud, const QString &collection,
                      const QList<DeletionRecord> &deletions, Timestamp Item::*timeOf)
{
    const QHash<QString, Timestamp> deletedAt = deletionTimesOf(deletions, collection);

    QList<Item> out;
    QHash<QString, qsizetype> indexOf;
    for (const Item &item : local) {
        if (isCoveredByDeletion(deletedAt, item.id, item.*timeOf))
            continue;
        const auto found = indexOf.constFind(item.id);
        if (found == indexOf.cend()) {
            indexOf.insert(item.id, out.size());
            out.append(item);
        } else {
            out[*found] = item;
        }
    }
    for (const Item &item : cloud) {
        // A covered cloud copy is dropped; a local copy kept because it is newer than the
        // deletion stays (it was edited after the deletion).
        const Timestamp &itemTime = item.*timeOf;
        if (isCoveredByDeletion(deletedAt, item.id, itemTime))
            continue;
        const auto found = indexOf.constFind(item.id);
        if (found == indexOf.cend()) {
            indexOf.insert(item.id, out.size());
            out.append(item);
        } else if (!itemTime.isBefore(out[*found].*timeOf)) {
            out[*found] = item;
        }
    }
    return out;
}

} // namespace

QHash<QString, Timestamp> deletionTimesOf(const QList<DeletionRecord> &deletions, const QString &collection)
{
    QHash<QString, Timestamp> out;
    for (const DeletionRecord &record : deletions) {
        if (record.collection != collection)
            continue;
        const auto found = out.constFind(record.itemId);
        if (found == out.cend() || record.deletedAt.isAfter(*found))
            out.insert(record.itemId, record.deletedAt);
    }
    return out;
}

bool isCoveredByDeletion(const QHash<QString, Timestamp> &deletedAt, const QString &itemId, const Timestamp &itemTime)
{
    const auto found = deletedAt.constFind(itemId);
    return found != deletedAt.cend() && !found->isBefore(itemTime);
}

ProfileData mergeCloudIntoLocal(const CloudSnapshot &snapshot, const ProfileData &local)
{
    ProfileData merged = local;
    merged.deletedItems = mergeDeletions(local.deletedItems, snapshot.deletions);
    merged.bookmarks = mergeById(local.bookmarks, snapshot.bookmarks, cloudcollection::bookmarks, merged.deletedItems,
                                 &Bookmark::createdAt);
    merged.underlines = mergeById(local.underlines, snapshot.underlines, cloudcollection::underlines,
                                  merged.deletedItems, &Underline::createdAt);
    merged.memos = mergeById(local.memos, snapshot.memos, cloudcollection::memos, merged.deletedItems,
                             &VerseMemo::updatedAt);
    merged.notes = mergeById(local.notes, snapshot.notes, cloudcollection::notes, merged.deletedItems,
                             &Note::updatedAt);
    merged.readingMarks = mergeReadingMarks(local.readingMarks, snapshot.readingMarks);
    return merged;
}

} // namespace ostrel
