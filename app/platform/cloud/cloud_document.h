#pragma once

// A document of the database as read, and the checks on the paths that name documents
// and collections ("users/u1" is a document, "users/u1/notes" a collection).

#include "app/platform/cloud/cloud_value.h"

#include <QString>
#include <QStringList>

namespace ostrel {

struct CloudDocument {
    QString path; // relative to the database root: "users/u1/notes/n1"
    CloudValue::Map fields;

    // The last segment of the path: the document's id.
    QString id() const { return path.section(u'/', -1); }

    bool operator==(const CloudDocument &) const = default;
};

// The segments of a document path (an even count) or of a collection path (an odd count).
// Throws CloudStoreError "invalid-argument" on an empty path or segment, on "." or "..",
// which would change what the request names, and on the wrong count.
QStringList documentPathSegments(const QString &path);
QStringList collectionPathSegments(const QString &path);

} // namespace ostrel
