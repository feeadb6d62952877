#pragma once

// Reading files in tests: whole files, and gzip streams such as the shipped bundles.

#include <QByteArray>
#include <QString>

namespace ostrel::test {

// The file's bytes; records a test failure and gives nothing when it cannot be read.
QByteArray readFileBytes(const QString &path);
// The decompressed bytes of a gzip stream; records a test failure when it is not one.
QByteArray gunzipBytes(const QByteArray &bytes);

} // namespace ostrel::test
