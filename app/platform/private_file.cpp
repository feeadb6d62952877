/*
 * Writes files meant for other programs into a folder only this user may use. savePrivateFile
 * checks that the name is a bare file name and has preparePrivateFolder make or vet the folder. It
 * then removes any link standing at the target name and writes through QSaveFile, so the file
 * appears whole. Every failure comes back as a result with no path and a reason, never as an
 * exception.
 */
#include "app/platform/private_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace ostrel {

namespace {

// Read, write and execute for the owner, nothing for group or others; the execute bit lets the
// owner enter the folder.
constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Makes the folder (owner only) or checks the one there; the reason when it cannot be used.
QString preparePrivateFolder(const QString &folder)
{
    const QFileInfo before(folder);
    if (!before.exists() && !QDir().mkpath(folder))
        return QStringLiteral("cannot create %1").arg(folder);
    // Read again rather than reusing `before`, which describes the path as it was before mkpath
    // made it.
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return QStringLiteral("%1 is not a folder of its own").arg(folder);
#ifdef Q_OS_UNIX
    if (info.ownerId() != uint(::getuid()))
        return QStringLiteral("%1 belongs to another user").arg(folder);
#endif
    if (!QFile::setPermissions(folder, kOwnerOnly))
        return QStringLiteral("cannot restrict %1").arg(folder);
    return {};
}

// Rejects any name that could reach another folder: ".", "..", or one holding a separator, so
// "ink/a.png" fails.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(u'/') && !name.contains(u'\\');
}

} // namespace

QString privateShareFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("share"));
}

PrivateFileResult savePrivateFile(const QString &name, const QByteArray &bytes, const QString &folder)
{
    if (!isPlainFileName(name))
        return {std::nullopt, QStringLiteral("not a plain file name: %1").arg(name)};
    const QString where = folder.isEmpty() ? privateShareFolder() : folder;
    const QString problem = preparePrivateFolder(where);
    if (!problem.isEmpty())
        return {std::nullopt, problem};

    const QString path = QDir(where).filePath(name);
    // QSaveFile would write through a link to its target: a link of that name goes first.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return {std::nullopt, QStringLiteral("cannot replace the link %1").arg(path)};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {std::nullopt, file.errorString()};
    // A short write abandons the temporary file, so an earlier file of that name stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return {std::nullopt, file.errorString()};
    }
    if (!file.commit())
        return {std::nullopt, file.errorString()};
    return {path, {}};
}

} // namespace ostrel
