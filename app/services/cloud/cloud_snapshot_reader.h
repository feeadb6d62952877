#pragma once

// Reads the documents of one pull into a CloudSnapshot. A document id is its item's id.
//
// Documents the layout cannot use are skipped: a bookmark, underline or memo without a
// valid reference, a deletion record without collection or item id, a read mark without
// book id or integer chapter. A document with a field of the wrong type is skipped with a
// log line, and the rest is still read: one bad document must not fail every pull. A
// deletion record naming another collection than the item collections, or an id that is
// not one path segment, is logged and ignored, since it becomes a delete path on push.

#include "app/platform/cloud/cloud_document.h"
#include "app/services/cloud/cloud_snapshot.h"

#include <QList>

namespace ostrel {

// The documents of each collection of users/{uid}, in the order the database returned them.
struct CloudCollections {
    QList<CloudDocument> bookmarks;
    QList<CloudDocument> underlines;
    QList<CloudDocument> memos;
    QList<CloudDocument> notes;
    QList<CloudDocument> deletions;
    QList<CloudDocument> readingMarks;
};

CloudSnapshot readCloudSnapshot(const CloudCollections &documents);

} // namespace ostrel
