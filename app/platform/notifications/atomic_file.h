#pragma once

#include <QByteArray>
#include <QString>

namespace ostrel {

enum class FileAccess {
    usual,     // as the user's file-creation mask gives
    ownerOnly, // the file 0600, its folder 0700 (made so when missing or looser)
};

// Replaces the file's content in one step (a reader sees the old or the new content, never a
// mix), making its folder when missing. Throws NotificationError naming the file.
void writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access = FileAccess::usual);

} // namespace ostrel
