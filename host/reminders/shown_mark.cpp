/*
 * Stores the handled-until instant as decimal milliseconds followed by a newline, and turns every
 * read or write failure into 0 or false rather than an exception.
 */
#include "host/reminders/shown_mark.h"

#include "app/platform/notifications/atomic_file.h"
#include "app/platform/notifications/notification_error.h"

#include <QFile>

namespace ostrel {

qint64 ShownMark::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    // trimmed() drops the newline that save() writes, so a file holding "1714555800000\n" loads as
    // 1714555800000. Text that is not a whole number loads as 0.
    const qint64 atMs = file.readAll().trimmed().toLongLong(&ok);
    return ok ? atMs : 0;
}

bool ShownMark::save(qint64 atMs) const
{
    try {
        writeFileAtomically(m_path, QByteArray::number(atMs) + '\n', FileAccess::ownerOnly);
        return true;
    } catch (const NotificationError &) {
        return false;
    }
}

} // namespace ostrel
