#pragma once

// Files handed to other programs (a shared note's ink image) are written in a folder of this
// user's own: made with owner-only rights (0700) under the user's cache folder and checked to
// be a real folder that the user owns, never a link someone else planted. The file is written
// whole and renamed into place, so another program never reads half of it and an old link of
// that name is replaced rather than followed.

#include <QByteArray>
#include <QString>

#include <optional>

namespace ostrel {

struct PrivateFileResult {
    std::optional<QString> path; // the file written, none on failure
    QString error;               // why it failed
};

// The folder for files to share: "share" in the user's cache folder.
QString privateShareFolder();

// Writes `bytes` as `name` (a plain file name) in `folder` (privateShareFolder() when empty),
// replacing an earlier file of that name.
PrivateFileResult savePrivateFile(const QString &name, const QByteArray &bytes, const QString &folder = {});

} // namespace ostrel
