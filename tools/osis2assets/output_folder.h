#pragma once

// The output is built in a fresh folder beside the target and swapped in only when every file
// is written, so a failed run leaves the previous assets as they were.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace ostrel::osis {

class StagedFolder {
public:
    explicit StagedFolder(const QString &target); // throws ToolError
    ~StagedFolder();                              // removes the staged files unless committed
    StagedFolder(const StagedFolder &) = delete;
    StagedFolder &operator=(const StagedFolder &) = delete;

    QString path() const { return m_staging->path(); }
    // Replaces the target folder by the staged one; throws ToolError and keeps the target
    // when that fails.
    void commit();

private:
    QString m_target;
    std::unique_ptr<QTemporaryDir> m_staging;
};

// Writes a whole file, making its folder; throws ToolError on failure.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace ostrel::osis
