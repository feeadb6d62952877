/*
 * Reads test files and inflates gzip data, reporting problems as non-fatal test failures so the
 * test goes on with empty or partial bytes.
 */
#include "tests/support/file_bytes.h"

#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

namespace ostrel::test {

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

QByteArray gunzipBytes(const QByteArray &bytes)
{
    z_stream stream{};
    // A window size of 15 plus 16 makes zlib expect a gzip header and trailer.
    inflateInit2(&stream, 16 + 15);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    QByteArray out;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    int result = Z_OK;
    // Each pass appends what inflate wrote into the 64 KiB buffer; a truncated stream stops with
    // an error, so its partial output comes back with a failure recorded.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
        stream.avail_out = uInt(buffer.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        ADD_FAILURE() << "not a whole gzip stream (zlib result " << result << ")";
    return out;
}

} // namespace ostrel::test
