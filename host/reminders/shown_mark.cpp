#include "host/reminders/shown_mark.h"

#include <QFile>
#include <QSaveFile>

namespace ostrel {

qint64 ShownMark::load() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 atMs = file.readAll().trimmed().toLongLong(&ok);
    return ok ? atMs : 0;
}

bool ShownMark::save(qint64 atMs) const
{
    QSaveFile file(m_path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray::number(atMs) + '\n') >= 0 && file.commit();
}

} // namespace ostrel
