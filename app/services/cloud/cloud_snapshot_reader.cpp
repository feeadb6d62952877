/*
 * Turns the documents of one pull into typed items. Each collection has its own reader, which
 * answers none for a document lacking what its item needs. readAll runs a reader over a
 * collection's documents, keeping each item it returns and logging and skipping each document
 * whose reader throws StoredDataError. readCloudSnapshot fills the snapshot's six lists this way,
 * each in the database's order. Notes also read nested arrays through readRecords, which throws on
 * any item that is not a map.
 */
#include "app/services/cloud/cloud_snapshot_reader.h"
#include "app/core/json.h"

#include "app/core/debug_log.h"
#include "app/services/cloud/user_cloud_layout.h"

#include <limits>

namespace ostrel {

namespace {

const QString kCreatedAt = QStringLiteral("createdAt");
const QString kUpdatedAt = QStringLiteral("updatedAt");

// The document id becomes the bookmark id, and the note stays none when the document has no text
// there, so a bookmark without a note reads back without one.
std::optional<Bookmark> readBookmark(const CloudDocument &doc)
{
    const std::optional<VerseReference> reference = referenceFromCloud(doc.fields.value(QStringLiteral("reference")));
    if (!reference)
        return std::nullopt;
    const std::optional<QString> note = cloudText(doc.fields, QStringLiteral("note"));
    return Bookmark{doc.id(), *reference, cloudTime(doc.fields, kCreatedAt), note};
}

std::optional<Underline> readUnderline(const CloudDocument &doc)
{
    const std::optional<VerseReference> reference = referenceFromCloud(doc.fields.value(QStringLiteral("reference")));
    if (!reference)
        return std::nullopt;
    // A missing color reaches highlightColorFromName as an empty name rather than skipping the
    // underline; only a missing or invalid reference drops it.
    const QString color = cloudText(doc.fields, QStringLiteral("color")).value_or(QString());
    return Underline{doc.id(), *reference, highlightColorFromName(color), cloudTime(doc.fields, kCreatedAt)};
}

std::optional<VerseMemo> readMemo(const CloudDocument &doc)
{
    const std::optional<VerseReference> reference = referenceFromCloud(doc.fields.value(QStringLiteral("reference")));
    if (!reference)
        return std::nullopt;
    const QString content = cloudText(doc.fields, QStringLiteral("content")).value_or(QString());
    const Timestamp createdAt = cloudTime(doc.fields, kCreatedAt);
    // createdAt is read first so it can be handed to the updatedAt read as its fallback, giving a
    // memo never edited since creation its creation time for the merge.
    return VerseMemo{doc.id(), *reference, content, createdAt, cloudTime(doc.fields, kUpdatedAt, createdAt)};
}

// Each item of an array field as a local JSON record.
template <class T>
QList<T> readRecords(const CloudDocument &doc, const QString &key)
{
    QList<T> out;
    if (const CloudValue::Array *items = cloudArray(doc.fields, key)) {
        out.reserve(items->size());
        for (const CloudValue &item : *items) {
            // Throwing here fails the whole note, not just the item: readAll catches the error and
            // skips the document with a log line.
            if (!item.isMap())
                throw StoredDataError(key.toStdString(), QStringLiteral("cloud field \"%1\" must hold maps, not %2")
                                                             .arg(key, item.kindName())
                                                             .toStdString());
            out.append(T::fromJson(jsonFromCloud(item)));
        }
    }
    return out;
}

// This never answers none, since every field has a default; a note document is dropped only when
// readRecords throws. Linked verses without a valid reference are dropped one by one, while the
// rest of the note is kept.
std::optional<Note> readNote(const CloudDocument &doc)
{
    Note note;
    note.id = doc.id();
    note.title = cloudText(doc.fields, QStringLiteral("title")).value_or(QString());
    note.content = cloudText(doc.fields, QStringLiteral("content")).value_or(QString());
    if (const CloudValue::Array *linked = cloudArray(doc.fields, QStringLiteral("linkedVerses"))) {
        QList<VerseReference> references;
        for (const CloudValue &item : *linked) {
            if (std::optional<VerseReference> reference = referenceFromCloud(item))
                references.append(*reference);
        }
        note.linkedVerses = references;
    }
    note.spans = readRecords<NoteSpan>(doc, QStringLiteral("spans"));
    note.ink = inkFromCloud(doc.fields.value(QStringLiteral("ink")));
    note.photos = readRecords<NotePhoto>(doc, QStringLiteral("photos"));
    note.createdAt = cloudTime(doc.fields, kCreatedAt);
    note.updatedAt = cloudTime(doc.fields, kUpdatedAt, note.createdAt);
    return note;
}

std::optional<DeletionRecord> readDeletion(const CloudDocument &doc)
{
    const std::optional<QString> collection = cloudText(doc.fields, QStringLiteral("collection"));
    const std::optional<QString> itemId = cloudText(doc.fields, QStringLiteral("itemId"));
    if (!collection || !itemId)
        return std::nullopt;
    // Both checks must pass. A record whose collection is not an item collection, or whose id is
    // not a valid document id, is logged and yields none.
    if (!isSyncedItemCollection(*collection) || !isDocumentId(*itemId)) {
        debugLog(QStringLiteral("Ignored cloud deletion record %1: it names %2/%3, which is no item of this app")
                     .arg(doc.path, *collection, *itemId));
        return std::nullopt;
    }
    return DeletionRecord{*collection, *itemId, cloudTime(doc.fields, QStringLiteral("deletedAt"))};
}

std::optional<ReadingMark> readReadingMark(const CloudDocument &doc)
{
    const std::optional<QString> bookId = cloudText(doc.fields, QStringLiteral("bookId"));
    const CloudValue chapter = doc.fields.value(QStringLiteral("chapter"));
    // Only an integer chapter that fits an int is accepted, so the cast below cannot wrap; a
    // chapter of 2147483648 drops the mark instead of reading as a negative number.
    if (!bookId || chapter.kind() != CloudValue::Kind::integer || chapter.asInteger() < std::numeric_limits<int>::min() ||
        chapter.asInteger() > std::numeric_limits<int>::max())
        return std::nullopt;
    // A mark with no read flag counts as read.
    const bool read = cloudFlag(doc.fields, QStringLiteral("read")).value_or(true);
    return ReadingMark{*bookId, int(chapter.asInteger()), read, cloudTime(doc.fields, kUpdatedAt)};
}

template <class T>
QList<T> readAll(const QList<CloudDocument> &documents, std::optional<T> (*read)(const CloudDocument &))
{
    QList<T> out;
    out.reserve(documents.size());
    for (const CloudDocument &doc : documents) {
        // Only StoredDataError is caught; any other exception leaves readAll, then
        // readCloudSnapshot, and fails the caller's pull.
        try {
            if (std::optional<T> item = read(doc))
                out.append(std::move(*item));
        } catch (const StoredDataError &e) {
            debugLog(QStringLiteral("Skipped unreadable cloud document %1: %2").arg(doc.path, QString::fromUtf8(e.what())));
        }
    }
    return out;
}

} // namespace

CloudSnapshot readCloudSnapshot(const CloudCollections &documents)
{
    CloudSnapshot snapshot;
    snapshot.bookmarks = readAll<Bookmark>(documents.bookmarks, readBookmark);
    snapshot.underlines = readAll<Underline>(documents.underlines, readUnderline);
    snapshot.memos = readAll<VerseMemo>(documents.memos, readMemo);
    snapshot.notes = readAll<Note>(documents.notes, readNote);
    snapshot.deletions = readAll<DeletionRecord>(documents.deletions, readDeletion);
    snapshot.readingMarks = readAll<ReadingMark>(documents.readingMarks, readReadingMark);
    return snapshot;
}

} // namespace ostrel
