#pragma once

// Folds the cloud's data into a profile's local data without losing either side's
// additions and without bringing back what one side deleted. Pure: nothing is read or
// written.
//
// Items are matched by id and judged by their time (createdAt for bookmarks and
// underlines, updatedAt for memos and notes); a deletion record covers an item when it was
// made at or after the item's time. Ties: a deletion keeps the local record, a read mark
// keeps the local mark, an item equal in time to its deletion counts as deleted, and a
// cloud item equal in time to its local copy replaces it. A local item edited after its
// deletion survives, even when the cloud still holds an older copy.

#include "app/models/profile_data.h"
#include "app/services/cloud/cloud_snapshot.h"

#include <QHash>

namespace ostrel {

// The merged data: merged lists, and the local reading position and font size.
ProfileData mergeCloudIntoLocal(const CloudSnapshot &snapshot, const ProfileData &local);

// The latest deletion time of each item id of one collection (the first found on a tie).
QHash<QString, Timestamp> deletionTimesOf(const QList<DeletionRecord> &deletions, const QString &collection);
// Whether the item is covered: its id was deleted at or after the item's time.
bool isCoveredByDeletion(const QHash<QString, Timestamp> &deletedAt, const QString &itemId, const Timestamp &itemTime);

} // namespace ostrel
