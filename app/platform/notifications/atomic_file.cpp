#include "app/platform/notifications/atomic_file.h"

#include "app/platform/notifications/notification_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

namespace {

// Keeps other local accounts out of the folder: a folder of this user's that others may
// enter is closed to them.
void closeFolderToOthers(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || info.st_uid != ::geteuid())
        return;
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ::chmod(native.constData(), info.st_mode & S_IRWXU);
}

} // namespace

void writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access)
{
    const QString folder = QFileInfo(path).absolutePath();
    const bool ownerOnly = access == FileAccess::ownerOnly;
    QSaveFile file(path);
    bool written = QDir().mkpath(folder);
    if (written && ownerOnly)
        closeFolderToOthers(folder);
    written = written && file.open(QIODevice::WriteOnly);
    // Set on the new copy before a byte of it is written.
    if (written && ownerOnly)
        written = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!written || file.write(bytes) != bytes.size() || !file.commit())
        throw NotificationError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
}

} // namespace ostrel
