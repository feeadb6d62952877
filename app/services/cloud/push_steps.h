#pragma once

// The writes of one push: the whole active profile as merge-sets under users/{uid}.

#include "app/models/profile_data.h"
#include "app/platform/cloud/cloud_write.h"

#include <QList>
#include <QString>

namespace ostrel {

// The writes of one item, which always go into the same batch: one merge-set, or for a
// deletion record the delete of the item's document and the set of the record.
struct PushStep {
    QList<CloudWrite> writes;
    QString label; // names the item in log lines: `note "Psalm 23" (id)`, "bookmarks/id"
};

// In this order: bookmarks, underlines, memos and notes (each unless a deletion record
// covers it), read marks, deletion records, the reading position when there is one, and
// the settings. The delete of an item that was edited after its deletion is left out, so
// other devices keep that edit; its record is still written.
QList<PushStep> buildPushSteps(const QString &uid, const ProfileData &data);

} // namespace ostrel
