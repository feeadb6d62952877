#include "app/platform/notifications/atomic_file.h"

#include "app/platform/notifications/notification_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace ostrel {

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        throw NotificationError(QStringLiteral("Could not write %1: %2").arg(path, file.errorString()));
    }
}

} // namespace ostrel
