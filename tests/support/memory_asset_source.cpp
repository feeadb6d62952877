/*
 * Serves in-memory assets through coroutines. load() counts the read, awaits read(), and counts
 * the answer whether it is bytes or an error. answeredCount therefore trails readCount while a
 * read waits. read() waits at a closed gate, then for the delay or one turn, then answers in
 * order: a set failure, the stored bytes, the fallback's bytes, or "no such asset".
 */
#include "tests/support/memory_asset_source.h"

#include "app/core/async.h"
#include "app/core/clock.h"

#include <exception>

namespace ostrel {

int MemoryAssetSource::totalReads() const
{
    int total = 0;
    for (int n : m_reads)
        total += n;
    return total;
}

void MemoryAssetSource::closeGate(const QString &path)
{
    // Closing an already closed gate keeps its completion, so reads held on it still wait on the
    // same one.
    if (!m_gates.contains(path))
        m_gates.insert(path, Completion<bool>());
}

void MemoryAssetSource::openGate(const QString &path)
{
    if (auto gate = m_gates.find(path); gate != m_gates.end()) {
        gate->complete(true); // the held reads go on, on a later turn
        m_gates.erase(gate);
    }
}

bool MemoryAssetSource::exists(const QString &path) const
{
    return m_files.contains(path) || (m_fallback && m_fallback->exists(path));
}

QCoro::Task<QByteArray> MemoryAssetSource::load(QString path)
{
    checkPath(path);
    m_reads[path] += 1;
    // The error is kept and rethrown after counting, so a failed read also counts as answered.
    std::exception_ptr error;
    QByteArray bytes;
    try {
        auto task = read(path);
        bytes = co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    m_answered[path] += 1;
    if (error)
        std::rethrow_exception(error);
    co_return bytes;
}

QCoro::Task<QByteArray> MemoryAssetSource::read(QString path)
{
    if (auto gate = m_gates.constFind(path); gate != m_gates.constEnd()) {
        // The completion is copied before awaiting because openGate erases the hash entry.
        const Completion<bool> open = *gate;
        co_await open;
    }
    const int delay = m_delays.value(path, 0);
    if (delay > 0)
        co_await Clock::instance().sleepFor(std::chrono::milliseconds(delay));
    else
        co_await nextTurn();
    if (auto failure = m_failures.constFind(path); failure != m_failures.constEnd())
        throw AssetError(path, *failure);
    if (auto it = m_files.constFind(path); it != m_files.constEnd())
        co_return *it;
    if (m_fallback && m_fallback->exists(path)) {
        auto task = m_fallback->load(path);
        co_return co_await task;
    }
    throw AssetError(path, QStringLiteral("no such asset"));
}

} // namespace ostrel
