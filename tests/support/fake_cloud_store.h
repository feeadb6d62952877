#pragma once

// A document database in memory, for the tests of the services above the client. Every
// call really suspends (at least one turn, or the programmed delay on Clock::instance()),
// then fails with the next queued error of its operation, or with the standing failure.
// A commit applies all its writes or none; server times come from Clock::instance().
//
// Slow calls are under the test's control: a delay runs on the app's clock (so only with a
// manual clock installed is it a delay the test decides), and a closed gate holds every call
// of its operation until the test opens it; answeredCount() tells when a held call has ended.
//
//   FakeCloudStore store;
//   store.putDocument("users/u1/notes/n1", {{"title", "A"}});
//   store.setDelay(FakeCloudStore::Op::commit, std::chrono::seconds(30)); // writes that hang
//   store.delayNext(FakeCloudStore::Op::commit, std::chrono::seconds(30)); // only the next one
//   store.closeGate(FakeCloudStore::Op::get);                             // reads wait ...
//   store.openGate(FakeCloudStore::Op::get);                              // ... until now
//   store.setFailure(FakeCloudStore::Op::get, CloudStoreError("unavailable", "offline"));

#include "app/platform/cloud/cloud_error.h"
#include "app/core/completion.h"
#include "app/platform/cloud/cloud_store.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <chrono>
#include <exception>

namespace ostrel::test {

class FakeCloudStore final : public CloudStore {
public:
    enum class Op { get, list, commit };

    // Programming.
    void setDelay(Op op, std::chrono::milliseconds delay) { m_delays[op] = delay; }
    // The next call of `op` takes this delay instead (queued in call order).
    void delayNext(Op op, std::chrono::milliseconds delay) { m_nextDelays[op].append(delay); }
    void failNext(Op op, std::exception_ptr error) { m_failures[op].append(std::move(error)); }
    template <class E>
    void failNext(Op op, E error) { failNext(op, std::make_exception_ptr(std::move(error))); }
    // Calls of `op` wait from now on until openGate(op); a test opens every gate it closed.
    void closeGate(Op op);
    void openGate(Op op);
    // Every call of `op` fails with it until cleared with nullptr.
    void setFailure(Op op, std::exception_ptr error) { m_standing[op] = std::move(error); }
    template <class E>
    void setFailure(Op op, E error) { setFailure(op, std::make_exception_ptr(std::move(error))); }

    // The stored documents.
    void putDocument(const QString &path, CloudValue::Map fields) { m_documents.insert(path, std::move(fields)); }
    std::optional<CloudValue::Map> document(const QString &path) const;
    QStringList documentPaths() const { return m_documents.keys(); }
    // Every batch committed, in order; and what was called ("get users/u1", "list ...", "commit 3").
    const QList<CloudWriteBatch> &commits() const { return m_commits; }
    const QStringList &calls() const { return m_calls; }
    // Calls of `op` that have ended (with their answer or their failure).
    int answeredCount(Op op) const { return m_answered.value(op); }

    QCoro::Task<std::optional<CloudDocument>> getDocument(QString path) override;
    QCoro::Task<QList<CloudDocument>> listDocuments(QString collectionPath, Deadline deadline) override;
    QCoro::Task<> commit(CloudWriteBatch batch) override;

private:
    QCoro::Task<> enter(Op op, QString call);
    QCoro::Task<> wait(Op op);
    std::optional<CloudDocument> documentAt(const QString &path) const;
    QList<CloudDocument> documentsIn(const QString &collectionPath) const;

    QHash<Op, std::chrono::milliseconds> m_delays;
    QHash<Op, QList<std::chrono::milliseconds>> m_nextDelays;
    QHash<Op, QList<std::exception_ptr>> m_failures;
    QHash<Op, std::exception_ptr> m_standing;
    QHash<Op, Completion<bool>> m_gates;
    QHash<Op, int> m_answered;
    QMap<QString, CloudValue::Map> m_documents; // by path, so a collection lists in id order
    QList<CloudWriteBatch> m_commits;
    QStringList m_calls;
};

} // namespace ostrel::test
