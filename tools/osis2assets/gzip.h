#pragma once

#include <QByteArray>

namespace ostrel::osis {

// A gzip stream of the bytes whose header holds no time stamp and no file name, so the same
// input always gives the same output.
QByteArray gzipDeterministic(const QByteArray &bytes);

} // namespace ostrel::osis
