/*
 * Reads a translation bundle asset and turns it into a JSON object. loadGzJsonAsset calls
 * loadGzAsset, which loads the bytes through an AssetSource and falls back from the ".gz" name to
 * the plain one. The bytes then pass through gunzipIfCompressed, and bytes without the gzip magic
 * go through untouched. Decompression errors are StoredDataError, tagged with the path that was
 * finally read.
 */
#include "app/services/bible/gz_json_asset.h"
#include "app/core/json.h"

#include "app/core/stored_data_error.h"

#include <zlib.h>

namespace ostrel {

QByteArray gunzipIfCompressed(const QByteArray &bytes, qsizetype maxBytes)
{
    // Only the two gzip magic bytes are checked; shorter or other input is returned as is, so a
    // plain JSON file needs no separate path.
    if (bytes.size() < 3 || quint8(bytes[0]) != 0x1F || quint8(bytes[1]) != 0x8B)
        return bytes;

    z_stream stream{};
    // 16 + MAX_WBITS makes zlib expect a gzip header and trailer rather than a raw zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw StoredDataError({}, "gzip: cannot start decompression");
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());

    QByteArray out;
    // Starts at four times the input, at least 64 KiB, never above maxBytes + 1; e.g. a 1 MiB
    // input gets a 4 MiB buffer. The one extra byte tells a stream that overflows apart from one
    // that just fits.
    out.resize(qMin(qMax<qsizetype>(bytes.size() * 4, 64 * 1024), maxBytes + 1));
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // The buffer is full: it grows by doubling, capped at maxBytes + 1, and once that cap is
        // filled the output counts as too large.
        if (stream.total_out >= uLong(out.size())) {
            if (out.size() > maxBytes) {
                inflateEnd(&stream);
                throw StoredDataError({}, "gzip: more than " + std::to_string(maxBytes >> 20) +
                                              " MiB once decompressed, taken as damaged");
            }
            out.resize(qMin(out.size() * 2, maxBytes + 1));
        }
        // Output resumes where the previous inflate call stopped, since total_out counts every
        // byte written so far.
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + stream.total_out);
        stream.avail_out = uInt(out.size() - qsizetype(stream.total_out));
        status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK && status != Z_BUF_ERROR) {
            inflateEnd(&stream);
            throw StoredDataError({}, "gzip: damaged data");
        }
        // Z_BUF_ERROR with input left only means the output was full, so the loop grows the
        // buffer; with no input left the stream ended before its end marker.
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            inflateEnd(&stream);
            throw StoredDataError({}, "gzip: data ends early");
        }
    }
    inflateEnd(&stream);
    // Checked again after the end, since the last inflate call can fill the buffer up to maxBytes
    // + 1.
    if (qsizetype(stream.total_out) > maxBytes)
        throw StoredDataError({}, "gzip: more than " + std::to_string(maxBytes >> 20) +
                                      " MiB once decompressed, taken as damaged");
    // Trims the buffer to the bytes actually produced.
    out.resize(qsizetype(stream.total_out));
    return out;
}

QCoro::Task<QByteArray> loadGzAsset(QString path, AssetSource *source)
{
    // A null source means the shared asset source.
    AssetSource &assets = source ? *source : AssetSource::shared();
    QByteArray bytes;
    bool retryPlain = false;
    try {
        bytes = co_await assets.load(path);
    } catch (const AssetError &) {
        // Only a ".gz" path is retried without its suffix; any other path rethrows the AssetError.
        if (!path.endsWith(QStringLiteral(".gz")))
            throw;
        retryPlain = true;
    }
    if (retryPlain) {
        // The path loses ".gz" here, so the retry and any later error name the plain path.
        path.chop(3);
        bytes = co_await assets.load(path);
    }

    try {
        co_return gunzipIfCompressed(bytes);
    } catch (StoredDataError &e) {
        e.setSource(path.toStdString());
        throw;
    }
}

QCoro::Task<PlainJson> loadGzJsonAsset(QString path, AssetSource *source)
{
    const QByteArray text = co_await loadGzAsset(path, source);
    PlainJson value = json::parsePlain(text, path);
    // Valid JSON that is an array or a scalar is refused as well.
    if (!value.is_object())
        throw StoredDataError({}, "not a JSON object", path.toStdString());
    co_return value;
}

} // namespace ostrel
