/*
 * Compresses a byte array in one zlib deflate call into a gzip stream whose header is zeroed apart
 * from its system byte, so equal input gives equal bytes; any zlib failure becomes a ToolError.
 */
#include "tools/osis2assets/gzip.h"

#include "tools/osis2assets/tool_error.h"

#include <zlib.h>

namespace ostrel::osis {

QByteArray gzipDeterministic(const QByteArray &bytes)
{
    z_stream stream{};
    // 16 + 15: a gzip wrapper around a full window.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ToolError(QStringLiteral("gzip: cannot start the compressor"));
    gz_header header{};
    header.os = 255; // unknown: the same bytes whatever system runs the tool
    deflateSetHeader(&stream, &header);

    // deflateBound gives the largest size the stream can reach for this input, so a single deflate
    // call with Z_FINISH has room to end the stream; truncate then cuts off the unused tail.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw ToolError(QStringLiteral("gzip: compression failed"));
    out.truncate(written);
    return out;
}

} // namespace ostrel::osis
