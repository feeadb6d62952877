#pragma once

// Assets held in memory, for tests and benchmarks: each path can be given a delay or a
// failure, and reads are counted.
//
// Slow reads are under the test's control: a delay runs on the app's clock (a manual clock
// makes it wait until the test advances it), and a closed gate holds every read of its path
// until the test opens it. answeredCount() tells when a held read has really ended, so a test
// can wait for it instead of for a time.
//
// Paths not put here can come from a fallback source (the files of the repository), so a test
// can change one asset and read the rest as shipped.

#include "app/core/asset_source.h"
#include "app/core/completion.h"

#include <QHash>

namespace ostrel {

class MemoryAssetSource : public AssetSource {
public:
    void put(const QString &path, QByteArray bytes) { m_files.insert(path, std::move(bytes)); }
    void remove(const QString &path) { m_files.remove(path); }
    // Every read of the path waits this long on the app's clock before it answers.
    void setDelay(const QString &path, int milliseconds) { m_delays.insert(path, milliseconds); }
    // Reads of the path wait from now on until openGate(path).
    void closeGate(const QString &path);
    void openGate(const QString &path);
    // Every read of the path fails with this reason.
    void setFailure(const QString &path, const QString &reason) { m_failures.insert(path, reason); }
    void clearFailure(const QString &path) { m_failures.remove(path); }
    // Where the paths not put here are read from; none: they do not exist.
    void setFallback(AssetSource *fallback) { m_fallback = fallback; }

    // Reads asked for, and reads that have answered (with the bytes or a failure).
    int readCount(const QString &path) const { return m_reads.value(path); }
    int answeredCount(const QString &path) const { return m_answered.value(path); }
    int totalReads() const;

    QCoro::Task<QByteArray> load(QString path) override;
    bool exists(const QString &path) const override;

private:
    QCoro::Task<QByteArray> read(QString path);

    QHash<QString, QByteArray> m_files;
    QHash<QString, int> m_delays;
    QHash<QString, Completion<bool>> m_gates;
    QHash<QString, QString> m_failures;
    QHash<QString, int> m_reads;
    QHash<QString, int> m_answered;
    AssetSource *m_fallback = nullptr;
};

} // namespace ostrel
