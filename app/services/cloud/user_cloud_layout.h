#pragma once

// Where one user's reading data lies in the cloud database, and the value forms shared by
// writing it and reading it back:
//
//   users/{uid}                                   the account document
//   users/{uid}/bookmarks|underlines|memos|notes/{item id}
//   users/{uid}/readingMarks/{bookId:chapter}
//   users/{uid}/deletions/{collection_itemId}
//   users/{uid}/readingPosition/current, users/{uid}/settings/preferences
//
// References are maps of bookId, chapter and verse; ink is the local JSON of the note's
// handwriting with each point as a map of x, y and pressure; times are database timestamps.

#include "app/core/json_types.h"
#include "app/core/timestamp.h"
#include "app/models/handwriting.h"
#include "app/models/verse_reference.h"
#include "app/platform/cloud/cloud_value.h"

#include <QString>

#include <optional>

namespace ostrel {

namespace cloudcollection {
inline const QString bookmarks = QStringLiteral("bookmarks");
inline const QString underlines = QStringLiteral("underlines");
inline const QString memos = QStringLiteral("memos");
inline const QString notes = QStringLiteral("notes");
inline const QString readingMarks = QStringLiteral("readingMarks");
inline const QString deletions = QStringLiteral("deletions");
} // namespace cloudcollection

class UserCloudLayout {
public:
    explicit UserCloudLayout(QString uid) : m_root(QStringLiteral("users/") + uid) {}

    const QString &account() const { return m_root; }
    QString collection(const QString &name) const { return m_root + u'/' + name; }
    QString document(const QString &collection, const QString &id) const
    {
        return m_root + u'/' + collection + u'/' + id;
    }
    QString deletion(const QString &collection, const QString &itemId) const
    {
        return document(cloudcollection::deletions, collection + u'_' + itemId);
    }
    // Whether `path` is a document right inside this user's collection: `collection/{one id}`.
    bool isDocumentOf(const QString &collection, const QString &path) const;
    QString readingPosition() const { return m_root + QStringLiteral("/readingPosition/current"); }
    QString settings() const { return m_root + QStringLiteral("/settings/preferences"); }

private:
    QString m_root;
};

// Whether a deletion record may name a cloud document: only the item collections, and an
// id that is one path segment (a "/" would name another document).
bool isSyncedItemCollection(const QString &collection);
bool isDocumentId(const QString &id);

CloudValue referenceToCloud(const VerseReference &reference);
// None for anything that is not a map of a text bookId, an integer chapter and a text
// verse; a map with fields of other types also prints "Failed to parse reference: ".
std::optional<VerseReference> referenceFromCloud(const CloudValue &value);

// A note's ink; a note without ink gets the map with an empty "strokes" array.
CloudValue inkToCloud(const std::optional<Handwriting> &ink);
// None when the value is not a map or has no strokes. Throws StoredDataError on strokes or
// points of the wrong types.
std::optional<Handwriting> inkFromCloud(const CloudValue &value);

// Local JSON records (spans, photos) as database values and back. Integers stay integers,
// floating numbers stay floating.
CloudValue cloudFromJson(const Json &value);
Json jsonFromCloud(const CloudValue &value);

// The time rule: a timestamp gives its instant (as a local time); a text that parses as an
// ISO-8601 date-time gives that time; anything else the fallback, or now without one.
Timestamp cloudTime(const CloudValue::Map &fields, const QString &key, std::optional<Timestamp> fallback = {});

// A field's value, none when absent or null; a value of another kind throws StoredDataError
// naming the field.
std::optional<QString> cloudText(const CloudValue::Map &fields, const QString &key);
std::optional<bool> cloudFlag(const CloudValue::Map &fields, const QString &key);
const CloudValue::Array *cloudArray(const CloudValue::Map &fields, const QString &key);

} // namespace ostrel
