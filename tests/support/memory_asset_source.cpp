#include "tests/support/memory_asset_source.h"

#include "app/core/async.h"

namespace ostrel {

int MemoryAssetSource::totalReads() const
{
    int total = 0;
    for (int n : m_reads)
        total += n;
    return total;
}

QCoro::Task<QByteArray> MemoryAssetSource::load(QString path)
{
    checkPath(path);
    m_reads[path] += 1;
    const int delay = m_delays.value(path, 0);
    if (delay > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
    else
        co_await nextTurn();
    if (auto failure = m_failures.constFind(path); failure != m_failures.constEnd())
        throw AssetError(path, *failure);
    auto it = m_files.constFind(path);
    if (it == m_files.constEnd())
        throw AssetError(path, QStringLiteral("no such asset"));
    co_return *it;
}

} // namespace ostrel
