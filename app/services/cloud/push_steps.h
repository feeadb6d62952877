#pragma once

// The writes of one push: the active profile as merge-sets under users/{uid}.

#include "app/models/profile_data.h"
#include "app/platform/cloud/cloud_write.h"

#include <QList>
#include <QString>

#include <variant>

namespace ostrel {

class PushBaseline;

// A deletion record as a push writes it: its document, and the delete of the item's
// document unless the item was edited after the deletion.
struct DeletionPush {
    DeletionRecord record;
    bool removesItem = true;

    bool operator==(const DeletionPush &) const = default;
};

// What one step is made from: a record, the reading position, or the font size.
using PushSource = std::variant<Bookmark, Underline, VerseMemo, Note, ReadingMark, DeletionPush, ReadingPosition, double>;

// The writes of one item, which always go into the same batch: one merge-set, or for a
// deletion record the delete of the item's document and the set of the record.
struct PushStep {
    QList<CloudWrite> writes;
    QString label; // names the item in log lines: `note "Psalm 23" (id)`, "bookmarks/id"
    // "bookmarks/{id}", "readingMarks/{bookId:chapter}", "deletions/{collection_itemId}",
    // "readingPosition", "settings": one per document a step sets.
    QString key = {};
    PushSource source = {};
};

// In this order: bookmarks, underlines, memos and notes (each unless a deletion record
// covers it), read marks, deletion records, the reading position when there is one, and
// the settings. The delete of an item that was edited after its deletion is left out, so
// other devices keep that edit; its record is still written.
//
// With a baseline, the steps the cloud already holds are left out (and not even encoded).
QList<PushStep> buildPushSteps(const QString &uid, const ProfileData &data, const PushBaseline *since = nullptr);

} // namespace ostrel
