/*
 * Keeps documents as field maps keyed by path and answers get, list and commit through one shared
 * entry step. Each public call first runs the path helpers on its paths, then enter records the
 * call and runs wait, which honours a closed gate, then a one-shot or standing delay, then a
 * queued or standing failure. enter counts the call as answered whether it failed or not. commit
 * applies its writes to a copy and stores it only when every write succeeded, and resolved turns
 * server timestamps and array unions into stored values on the way in.
 */
#include "tests/support/fake_cloud_store.h"

#include "app/core/async.h"
#include "app/core/clock.h"

namespace ostrel::test {

namespace {

// The value a write leaves in a field that held `old` (none when absent).
CloudValue resolved(const CloudValue &value, const std::optional<CloudValue> &old)
{
    // The timestamp is read when the commit runs, after its delay, so under a manual clock the
    // test decides it.
    if (value.kind() == CloudValue::Kind::serverTimestamp)
        return CloudValue(Clock::instance().nowUtc());
    if (value.kind() == CloudValue::Kind::arrayUnion) {
        // An old value that is not an array is dropped; e.g. old [a, b] with a union of [b, c]
        // gives [a, b, c], kept in order without duplicates.
        CloudValue::Array items = old && old->isArray() ? old->asArray() : CloudValue::Array{};
        for (const CloudValue &element : value.unionElements()) {
            if (!items.contains(element))
                items.append(element);
        }
        return CloudValue(items);
    }
    // Maps recurse so sentinels nested in them resolve too; the result holds only the new map's
    // keys, so old keys missing from it are dropped here.
    if (value.isMap()) {
        const CloudValue::Map *oldMap = old && old->isMap() ? &old->asMap() : nullptr;
        CloudValue::Map out;
        for (auto it = value.asMap().cbegin(); it != value.asMap().cend(); ++it) {
            std::optional<CloudValue> oldField;
            if (oldMap && oldMap->contains(it.key()))
                oldField = oldMap->value(it.key());
            out.insert(it.key(), resolved(*it, oldField));
        }
        return CloudValue(out);
    }
    return value;
}

// A merge-set: nested non-empty maps merge key by key, everything else replaces.
void mergeInto(CloudValue::Map &target, const CloudValue::Map &fields)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const std::optional<CloudValue> old =
            target.contains(it.key()) ? std::optional(target.value(it.key())) : std::nullopt;
        // Only a non-empty map over an existing map merges; e.g. {a:{x:1,y:2}} with {a:{y:3}}
        // gives {a:{x:1,y:3}}, while {a:{}} clears a to an empty map.
        if (it->isMap() && !it->asMap().isEmpty() && old && old->isMap()) {
            CloudValue::Map nested = old->asMap();
            mergeInto(nested, it->asMap());
            // nested is a copy, so the merged result has to be put back.
            target.insert(it.key(), CloudValue(nested));
        } else {
            target.insert(it.key(), resolved(*it, old));
        }
    }
}

} // namespace

void FakeCloudStore::closeGate(Op op)
{
    // Closing a gate that is already closed keeps its completion, so calls already held stay on
    // it.
    if (!m_gates.contains(op))
        m_gates.insert(op, Completion<bool>());
}

void FakeCloudStore::openGate(Op op)
{
    if (auto gate = m_gates.find(op); gate != m_gates.end()) {
        gate->complete(true); // the held calls go on, on a later turn
        m_gates.erase(gate);
    }
}

QCoro::Task<> FakeCloudStore::wait(Op op)
{
    if (auto gate = m_gates.constFind(op); gate != m_gates.constEnd()) {
        // A copy, not a reference into m_gates, because openGate erases the entry while this call
        // is suspended.
        const Completion<bool> open = *gate;
        co_await open;
    }
    QList<std::chrono::milliseconds> &next = m_nextDelays[op];
    // A delayNext value goes first and is used up; e.g. setDelay 5s with delayNext 30s gives 30s,
    // then 5s on the next call.
    const std::chrono::milliseconds delay = next.isEmpty() ? m_delays.value(op, std::chrono::milliseconds(0)) : next.takeFirst();
    // A zero delay still suspends one turn, so no call finishes before its caller's next line.
    if (delay.count() > 0)
        co_await Clock::instance().sleepFor(delay);
    else
        co_await nextTurn();
    // Checked only after the wait; queued failures are each used once and go before the standing
    // one.
    QList<std::exception_ptr> &queued = m_failures[op];
    if (!queued.isEmpty())
        std::rethrow_exception(queued.takeFirst());
    // An op never given a standing failure yields a null exception_ptr, which passes.
    if (const std::exception_ptr standing = m_standing.value(op))
        std::rethrow_exception(standing);
}

QCoro::Task<> FakeCloudStore::enter(Op op, QString call)
{
    // Recorded before the wait, so calls() already shows a call a gate is holding.
    m_calls.append(call);
    std::exception_ptr error;
    try {
        auto waiting = wait(op);
        co_await waiting;
    } catch (...) {
        error = std::current_exception();
    }
    m_answered[op] += 1; // the answer follows on this same turn

    if (error)
        std::rethrow_exception(error);
}

std::optional<CloudValue::Map> FakeCloudStore::document(const QString &path) const
{
    const auto found = m_documents.constFind(path);
    if (found == m_documents.cend())
        return std::nullopt;
    return *found;
}

std::optional<CloudDocument> FakeCloudStore::documentAt(const QString &path) const
{
    const auto found = m_documents.constFind(path);
    if (found == m_documents.cend())
        return std::nullopt;
    return CloudDocument{path, *found};
}

QList<CloudDocument> FakeCloudStore::documentsIn(const QString &collectionPath) const
{
    // Only direct children: a document has one slash more than its collection, e.g.
    // "users/u1/notes" (2) matches "users/u1/notes/n1" (3) but not "users/u1/notes/n1/tags/t1"
    // (5).
    const qsizetype slashes = collectionPath.count(u'/') + 1;
    const QString prefix = collectionPath + u'/';
    QList<CloudDocument> out;
    for (auto it = m_documents.cbegin(); it != m_documents.cend(); ++it) {
        if (it.key().startsWith(prefix) && it.key().count(u'/') == slashes)
            out.append(CloudDocument{it.key(), *it});
    }
    return out;
}

QCoro::Task<std::optional<CloudDocument>> FakeCloudStore::getDocument(QString path)
{
    documentPathSegments(path);
    co_await enter(Op::get, QStringLiteral("get ") + path);
    // Read after the wait, so a commit that lands while this get is held shows in its answer.
    co_return documentAt(path);
}

QCoro::Task<QList<CloudDocument>> FakeCloudStore::listDocuments(QString collectionPath, Deadline deadline)
{
    collectionPathSegments(collectionPath);
    co_await enter(Op::list, QStringLiteral("list ") + collectionPath);
    // The deadline is tested only once the wait ends, so a long delay or held gate past it turns
    // the answer into deadline-exceeded.
    if (deadline.hasPassed())
        throw CloudStoreError(QStringLiteral("deadline-exceeded"), QStringLiteral("Reading took too long"));
    co_return documentsIn(collectionPath);
}

QCoro::Task<> FakeCloudStore::commit(CloudWriteBatch batch)
{
    // Every path is checked before the call is recorded or waits.
    for (const CloudWrite &write : batch.writes())
        documentPathSegments(write.path);
    co_await enter(Op::commit, QStringLiteral("commit %1").arg(batch.size()));
    // Writes go to a copy in batch order, so later writes see earlier ones; an update that throws
    // leaves m_documents and m_commits untouched, though the call already counts as answered.
    QMap<QString, CloudValue::Map> documents = m_documents;
    for (const CloudWrite &write : batch.writes()) {
        switch (write.kind) {
        case CloudWrite::Kind::set:
            // A set replaces the whole document and resolves with no old value, so an array union
            // starts from empty.
            documents.insert(write.path, resolved(CloudValue(write.fields), std::nullopt).asMap());
            break;
        case CloudWrite::Kind::mergeSet: {
            // A missing document starts as an empty map, so a merge-set creates it.
            CloudValue::Map fields = documents.value(write.path);
            mergeInto(fields, write.fields);
            documents.insert(write.path, fields);
            break;
        }
        case CloudWrite::Kind::update: {
            if (!documents.contains(write.path))
                throw CloudStoreError(QStringLiteral("not-found"), QStringLiteral("No document to update: ") + write.path);
            CloudValue::Map fields = documents.value(write.path);
            // Top-level fields resolve against their old values, but a nested map replaces the old
            // one whole.
            for (auto it = write.fields.cbegin(); it != write.fields.cend(); ++it) {
                const std::optional<CloudValue> old =
                    fields.contains(it.key()) ? std::optional(fields.value(it.key())) : std::nullopt;
                fields.insert(it.key(), resolved(*it, old));
            }
            documents.insert(write.path, fields);
            break;
        }
        case CloudWrite::Kind::remove:
            // Removing a missing document does nothing.
            documents.remove(write.path);
            break;
        }
    }
    m_documents = documents;
    m_commits.append(batch);
}

} // namespace ostrel::test
