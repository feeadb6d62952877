/*
 * Turns one profile's data into push steps. Each step has a key, a label for log lines, the writes
 * that bring its cloud document up to date, and the local value it was made from. StepBuilder
 * visits bookmarks, underlines, memos, notes, reading marks, deletion records, the reading
 * position and the settings, in that order. It skips every step the given PushBaseline already
 * holds; with no baseline every step is built, which makes a full push. The item collections must
 * run before the deletions, because addDeletion reads the item times that addItems remembers.
 */
#include "app/services/cloud/push_steps.h"
#include "app/core/json.h"

#include "app/services/cloud/cloud_merge.h"
#include "app/services/cloud/push_baseline.h"
#include "app/services/cloud/user_cloud_layout.h"

#include <QHash>

namespace ostrel {

namespace {

// syncedAt is set to the server's time on the item, position and settings writes. Reading marks
// and deletion records carry none.
const QString kSyncedAt = QStringLiteral("syncedAt");
// These two keys contain no "/", so PushBaseline::takePulled keeps what it knows of them across a
// pull.
const QString kReadingPositionKey = QStringLiteral("readingPosition");
const QString kSettingsKey = QStringLiteral("settings");

class StepBuilder {
public:
    StepBuilder(const QString &uid, const ProfileData &data, const PushBaseline *since)
        : m_layout(uid), m_data(data), m_since(since)
    {
    }

    QList<PushStep> build()
    {
        // Reserves room for one step per item and record, plus the reading position and the
        // settings. Held or skipped items leave part of it unused.
        m_steps.reserve(m_data.bookmarks.size() + m_data.underlines.size() + m_data.memos.size() +
                        m_data.notes.size() + m_data.readingMarks.size() + m_data.deletedItems.size() + 2);
        // Bookmarks and underlines are weighed against deletion records by createdAt. Memos and
        // notes are weighed by updatedAt.
        addItems(cloudcollection::bookmarks, m_data.bookmarks, &Bookmark::createdAt, [](const Bookmark &b) {
            return CloudValue::Map{{QStringLiteral("reference"), referenceToCloud(b.reference)},
                                   {QStringLiteral("note"), b.note ? CloudValue(*b.note) : CloudValue()},
                                   {QStringLiteral("createdAt"), b.createdAt},
                                   {kSyncedAt, CloudValue::serverTimestamp()}};
        });
        addItems(cloudcollection::underlines, m_data.underlines, &Underline::createdAt, [](const Underline &u) {
            return CloudValue::Map{{QStringLiteral("reference"), referenceToCloud(u.reference)},
                                   {QStringLiteral("color"), highlightColorName(u.color)},
                                   {QStringLiteral("createdAt"), u.createdAt},
                                   {kSyncedAt, CloudValue::serverTimestamp()}};
        });
        addItems(cloudcollection::memos, m_data.memos, &VerseMemo::updatedAt, [](const VerseMemo &m) {
            return CloudValue::Map{{QStringLiteral("reference"), referenceToCloud(m.reference)},
                                   {QStringLiteral("content"), m.content},
                                   {QStringLiteral("createdAt"), m.createdAt},
                                   {QStringLiteral("updatedAt"), m.updatedAt},
                                   {kSyncedAt, CloudValue::serverTimestamp()}};
        });
        addItems(cloudcollection::notes, m_data.notes, &Note::updatedAt, noteFields);
        for (const ReadingMark &mark : m_data.readingMarks)
            addReadingMark(mark);
        for (const DeletionRecord &record : m_data.deletedItems)
            addDeletion(record);
        if (m_data.lastPosition)
            addReadingPosition(*m_data.lastPosition);
        // The settings step's source is the font size alone, so only a changed font size pushes it
        // again.
        if (!held(kSettingsKey, m_data.fontSize)) {
            addSet(m_layout.settings(), QStringLiteral("settings"),
                   {{QStringLiteral("fontSize"), m_data.fontSize}, {kSyncedAt, CloudValue::serverTimestamp()}},
                   kSettingsKey, m_data.fontSize);
        }
        // Moves the steps out, so each builder yields its list only once.
        return std::move(m_steps);
    }

private:
    static CloudValue::Map noteFields(const Note &note)
    {
        CloudValue::Array linked;
        // A note without linked verses stores an empty array, not null. Spans and photos are
        // stored through their JSON form.
        for (const VerseReference &reference : note.linkedVerses.value_or(QList<VerseReference>{}))
            linked.append(referenceToCloud(reference));
        CloudValue::Array spans;
        spans.reserve(note.spans.size());
        for (const NoteSpan &span : note.spans)
            spans.append(cloudFromJson(span.toJson()));
        CloudValue::Array photos;
        photos.reserve(note.photos.size());
        for (const NotePhoto &photo : note.photos)
            photos.append(cloudFromJson(photo.toJson()));
        return {{QStringLiteral("title"), note.title},
                {QStringLiteral("content"), note.content},
                {QStringLiteral("linkedVerses"), linked},
                {QStringLiteral("spans"), spans},
                {QStringLiteral("ink"), inkToCloud(note.ink)},
                {QStringLiteral("photos"), photos},
                {QStringLiteral("createdAt"), note.createdAt},
                {QStringLiteral("updatedAt"), note.updatedAt},
                {kSyncedAt, CloudValue::serverTimestamp()}};
    }

    static QString labelOf(const QString &, const Note &note)
    {
        // Notes are named by title and id in planPushCommits' skip log line. Other items are named
        // by collection/id.
        return QStringLiteral("note \"%1\" (%2)").arg(note.title, note.id);
    }
    template <class Item>
    static QString labelOf(const QString &collection, const Item &item)
    {
        return collection + u'/' + item.id;
    }

    template <class Source>
    bool held(const QString &key, const Source &source) const
    {
        // Without a baseline nothing is held, so every step is built.
        return m_since && m_since->holds(key, source);
    }

    // Items a deletion record covers (deleted at or after the item's time) are left out;
    // the time of each one kept is remembered for the deletion records.
    template <class Item, class Fields>
    void addItems(const QString &collection, const QList<Item> &items, Timestamp Item::*timeOf, Fields fields)
    {
        const QHash<QString, Timestamp> deletedAt = deletionTimesOf(m_data.deletedItems, collection);
        // operator[] creates the collection's entry here, so addDeletion later finds a map even
        // for a collection with no kept item.
        QHash<QString, Timestamp> &kept = m_keptTimes[collection];
        for (const Item &item : items) {
            const Timestamp &time = item.*timeOf;
            if (isCoveredByDeletion(deletedAt, item.id, time))
                continue;
            if (!isDocumentId(item.id))
                continue; // no document can carry it
            // Recorded before the held check, so an item the cloud already holds still counts as
            // present for the deletion records that follow.
            kept.insert(item.id, time);
            QString key = collection + u'/' + item.id;
            if (held(key, item))
                continue;
            addSet(m_layout.document(collection, item.id), labelOf(collection, item), fields(item), std::move(key), item);
        }
    }

    void addReadingMark(const ReadingMark &mark)
    {
        const QString id = mark.id();
        if (!isDocumentId(id))
            return;
        const QString key = cloudcollection::readingMarks + u'/' + id;
        if (held(key, mark))
            return;
        addSet(m_layout.document(cloudcollection::readingMarks, id), key,
               {{QStringLiteral("bookId"), mark.bookId},
                {QStringLiteral("chapter"), qint64(mark.chapter)},
                {QStringLiteral("read"), mark.read},
                {QStringLiteral("updatedAt"), mark.updatedAt}},
               key, mark);
    }

    void addDeletion(const DeletionRecord &record)
    {
        // A record that names no item document would make the whole commit invalid.
        if (!isSyncedItemCollection(record.collection) || !isDocumentId(record.itemId))
            return;
        // Example: a memo updated after its deletion record's time survives addItems with that
        // later time, so editedAfterDeletion is true. Its step then writes only the deletion
        // record and leaves the memo's document in place. An item that was not kept gets its
        // document removed.
        const QHash<QString, Timestamp> &kept = m_keptTimes[record.collection];
        const auto local = kept.constFind(record.itemId);
        const bool editedAfterDeletion = local != kept.cend() && local->isAfter(record.deletedAt);
        // removesItem makes PushBaseline::acknowledge drop the item's own key as well, since its
        // document goes with the record.
        const DeletionPush source{record, !editedAfterDeletion};
        // The key is the deletions collection, "/", the item's collection, "_" and the item id.
        // Because it contains "/", takePulled judges it again after each pull.
        QString key = cloudcollection::deletions + u'/' + record.collection + u'_' + record.itemId;
        if (held(key, source))
            return;
        PushStep step;
        step.label = QStringLiteral("deletion of ") + record.collection + u'/' + record.itemId;
        step.key = std::move(key);
        step.source = source;
        // The remove comes before the deletion record within one step. planPushCommits never parts
        // a step's writes, so both land in the same commit.
        if (!editedAfterDeletion)
            step.writes.append(CloudWrite{CloudWrite::Kind::remove, m_layout.document(record.collection, record.itemId), {}});
        step.writes.append(CloudWrite{CloudWrite::Kind::mergeSet, m_layout.deletion(record.collection, record.itemId),
                                      {{QStringLiteral("collection"), record.collection},
                                       {QStringLiteral("itemId"), record.itemId},
                                       {QStringLiteral("deletedAt"), record.deletedAt}}});
        m_steps.append(std::move(step));
    }

    void addReadingPosition(const ReadingPosition &position)
    {
        // Only reached while lastPosition is set; without a position, build adds no step for it.
        if (held(kReadingPositionKey, position))
            return;
        addSet(m_layout.readingPosition(), kReadingPositionKey,
               {{QStringLiteral("bookId"), position.bookId},
                {QStringLiteral("chapter"), qint64(position.chapter)},
                {QStringLiteral("verse"), position.verse ? CloudValue(*position.verse) : CloudValue()},
                {QStringLiteral("scrollOffset"), position.scrollOffset},
                {QStringLiteral("timestamp"), position.timestamp},
                {kSyncedAt, CloudValue::serverTimestamp()}},
               kReadingPositionKey, position);
    }

    void addSet(QString path, QString label, CloudValue::Map fields, QString key, PushSource source)
    {
        // Every step built here has exactly one merge-set write. Only deletion steps can carry two
        // writes.
        m_steps.append(PushStep{{CloudWrite{CloudWrite::Kind::mergeSet, std::move(path), std::move(fields)}},
                                std::move(label), std::move(key), std::move(source)});
    }

    UserCloudLayout m_layout;
    const ProfileData &m_data;
    const PushBaseline *m_since;
    QHash<QString, QHash<QString, Timestamp>> m_keptTimes;
    QList<PushStep> m_steps;
};

} // namespace

QList<PushStep> buildPushSteps(const QString &uid, const ProfileData &data, const PushBaseline *since)
{
    return StepBuilder(uid, data, since).build();
}

} // namespace ostrel
