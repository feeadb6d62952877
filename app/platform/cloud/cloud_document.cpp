/*
 * Splits database paths into segments and rejects a malformed path, or one of the wrong kind,
 * before it becomes part of a request address.
 */
#include "app/platform/cloud/cloud_document.h"

#include "app/platform/cloud/cloud_error.h"

namespace ostrel {

namespace {

QStringList checkedSegments(const QString &path, bool document)
{
    const QStringList segments = path.split(u'/');
    for (const QString &segment : segments) {
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            throw CloudStoreError(QStringLiteral("invalid-argument"), QStringLiteral("Invalid path: \"%1\"").arg(path));
    }
    // Documents have an even count: "users/u1" gives 2 segments, a document, and "users/u1/notes"
    // gives 3, a collection. A leading or trailing slash yields an empty segment and is rejected
    // above.
    if ((segments.size() % 2 == 0) != document) {
        throw CloudStoreError(QStringLiteral("invalid-argument"),
                              QStringLiteral("\"%1\" is not a %2 path").arg(path, document ? "document" : "collection"));
    }
    return segments;
}

} // namespace

QStringList documentPathSegments(const QString &path)
{
    return checkedSegments(path, true);
}

QStringList collectionPathSegments(const QString &path)
{
    return checkedSegments(path, false);
}

} // namespace ostrel
