/*
 * Builds the output in a hidden temporary folder beside the target and swaps it in by renaming.
 * commit renames any existing target aside to the staging path plus ".old", renames the staged
 * folder onto the target, then deletes the old copy. If the second rename fails, it tries to
 * rename the old copy back and throws. writeFile creates missing parent folders and writes a whole
 * file, treating a short write or a failed flush as an error.
 */
#include "tools/osis2assets/output_folder.h"

#include "tools/osis2assets/tool_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ostrel::osis {

StagedFolder::StagedFolder(const QString &target) : m_target(QFileInfo(target).absoluteFilePath())
{
    const QFileInfo info(m_target);
    if (!QDir().mkpath(info.absolutePath()))
        throw ToolError(m_target, 0, QStringLiteral("cannot make the folder that holds the output"));
    // QTemporaryDir replaces the XXXXXX with random characters. Sharing the target's parent folder
    // means the later renames never leave that folder.
    m_staging = std::make_unique<QTemporaryDir>(
        QStringLiteral("%1/.%2.new-XXXXXX").arg(info.absolutePath(), info.fileName()));
    if (!m_staging->isValid())
        throw ToolError(m_target, 0, QStringLiteral("cannot make a folder beside the output: %1").arg(m_staging->errorString()));
    // A temporary folder is private; the assets are not.
    QFile::setPermissions(m_staging->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                 | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                 | QFile::ExeOther);
}

StagedFolder::~StagedFolder() = default;

void StagedFolder::commit()
{
    const QString staged = m_staging->path();
    const QString old = staged + QStringLiteral(".old");
    // With no previous output there is nothing to move aside or to restore.
    const bool hadTarget = QFileInfo::exists(m_target);
    if (hadTarget && !QDir().rename(m_target, old))
        throw ToolError(m_target, 0, QStringLiteral("cannot move the previous output aside"));
    if (!QDir().rename(staged, m_target)) {
        if (hadTarget)
            QDir().rename(old, m_target);
        throw ToolError(m_target, 0, QStringLiteral("cannot move the new output into place"));
    }
    // The staged path was renamed away and is now the target, so the destructor must not try to
    // remove it.
    m_staging->setAutoRemove(false);
    if (hadTarget)
        QDir(old).removeRecursively();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw ToolError(path, 0, QStringLiteral("cannot make the file's folder"));
    QFile file(path);
    // write returns the bytes it wrote, so a partial write fails here as well as an open error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw ToolError(path, 0, QStringLiteral("cannot write the file: %1").arg(file.errorString()));
}

} // namespace ostrel::osis
