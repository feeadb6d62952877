#include "app/platform/cloud/keychain_session_store.h"
#include "app/core/json.h"

#include "app/core/completion.h"
#include "app/core/debug_log.h"

#include <qt6keychain/keychain.h>

#include <memory>

namespace ostrel {

namespace {

// Runs a keychain job to its end. The job reports on a later turn of the event loop.
QCoro::Task<> runJob(QKeychain::Job *job)
{
    Completion<bool> finished;
    QObject::connect(job, &QKeychain::Job::finished, [finished]() mutable { finished.complete(true); });
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never a plain settings file
    job->start();
    co_await finished;
}

// The stored entry, or none when it does not parse.
std::optional<StoredSession> readSession(const QByteArray &entry)
{
    try {
        return StoredSession::fromJson(json::parse(entry));
    } catch (const StoredDataError &) {
        // The parser's text may quote the entry, which holds a secret: say only that it failed.
        debugLog(QStringLiteral("Stored cloud session unreadable, signing in afresh"));
        return std::nullopt;
    }
}

} // namespace

KeychainSessionStore::KeychainSessionStore(QString service, QString key)
    : m_service(std::move(service))
    , m_key(std::move(key))
{
}

void KeychainSessionStore::keepForThisRunOnly(const QString &reason)
{
    if (!m_runOnly)
        debugLog(QStringLiteral("Keychain unavailable, the cloud session is kept for this run only: ") + reason);
    m_runOnly = true;
}

QCoro::Task<std::optional<StoredSession>> KeychainSessionStore::load()
{
    if (m_runOnly)
        co_return m_memory;
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(m_service);
    job->setKey(m_key);
    co_await runJob(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError) {
        keepForThisRunOnly(job->errorString());
        co_return m_memory;
    }
    co_return readSession(job->binaryData());
}

QCoro::Task<> KeychainSessionStore::save(StoredSession session)
{
    m_memory = session;
    if (m_runOnly)
        co_return;
    auto job = std::make_unique<QKeychain::WritePasswordJob>(m_service);
    job->setKey(m_key);
    job->setBinaryData(json::dump(session.toJson()));
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError)
        keepForThisRunOnly(job->errorString());
}

QCoro::Task<> KeychainSessionStore::clear()
{
    m_memory.reset();
    if (m_runOnly)
        co_return;
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(m_service);
    job->setKey(m_key);
    co_await runJob(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        keepForThisRunOnly(job->errorString());
}

} // namespace ostrel
