#pragma once

// Assets held in memory, for tests and benchmarks: each path can be given a delay or a
// failure, and reads are counted.

#include "app/core/asset_source.h"

#include <QHash>

namespace ostrel {

class MemoryAssetSource : public AssetSource {
public:
    void put(const QString &path, QByteArray bytes) { m_files.insert(path, std::move(bytes)); }
    void remove(const QString &path) { m_files.remove(path); }
    // Every read of the path waits this long before it answers.
    void setDelay(const QString &path, int milliseconds) { m_delays.insert(path, milliseconds); }
    // Every read of the path fails with this reason.
    void setFailure(const QString &path, const QString &reason) { m_failures.insert(path, reason); }
    void clearFailure(const QString &path) { m_failures.remove(path); }

    int readCount(const QString &path) const { return m_reads.value(path); }
    int totalReads() const;

    QCoro::Task<QByteArray> load(QString path) override;
    bool exists(const QString &path) const override { return m_files.contains(path); }

private:
    QHash<QString, QByteArray> m_files;
    QHash<QString, int> m_delays;
    QHash<QString, QString> m_failures;
    QHash<QString, int> m_reads;
};

} // namespace ostrel
