#pragma once

// The desktop's autostart entry (XDG) that starts a program at every login.

#include <QString>
#include <QStringList>

namespace ostrel {

// The folder of per-user autostart entries: "autostart" in the user's configuration folder.
QString autostartFolder();

// The command as the Exec key of a desktop entry: every argument quoted, with the escapes
// that keep spaces, quotes, "$", "`", "\" and "%" literal. Throws NotificationError for an
// argument holding a control character, which an entry cannot carry.
QString desktopExecLine(const QStringList &command);

// Writes the entry when its content changed (true when it did), or removes it; both throw
// NotificationError.
bool writeAutostartEntry(const QString &path, const QString &name, const QStringList &command);
void removeAutostartEntry(const QString &path);

} // namespace ostrel
