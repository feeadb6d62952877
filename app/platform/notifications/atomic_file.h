#pragma once

#include <QByteArray>
#include <QString>

namespace ostrel {

// Replaces the file's content in one step (a reader sees the old or the new content, never a
// mix), making its folder when missing. Throws NotificationError naming the file.
void writeFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace ostrel
