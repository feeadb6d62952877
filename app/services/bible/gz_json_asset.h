#pragma once

// Reading a translation bundle: a JSON object stored gzip-compressed or plain, under its
// ".gz" name or without it.

#include "app/core/asset_source.h"
#include "app/core/json_types.h"

#include <QByteArray>
#include <QCoroTask>

namespace ostrel {

// The most one asset may decompress to: a stream that would give more is damaged (a shipped
// bundle is a few MiB), rather than a long wait and gigabytes of memory.
constexpr qsizetype kMaxDecompressedAssetBytes = qsizetype(64) << 20;

// Bytes that begin with the gzip magic (and are at least 3 long) are gunzipped; others are
// returned as they are. Throws StoredDataError on a damaged stream, and on one that would
// decompress to more than `maxBytes`.
QByteArray gunzipIfCompressed(const QByteArray &bytes, qsizetype maxBytes = kMaxDecompressedAssetBytes);

// The bytes stored at the asset path, gunzipped when compressed. When the path ends in ".gz"
// and cannot be read, the same path without ".gz" is tried.
QCoro::Task<QByteArray> loadGzAsset(QString path, AssetSource *source = nullptr);

// The JSON object stored at the asset path, read as loadGzAsset does. Throws when the
// content is not a JSON object.
QCoro::Task<PlainJson> loadGzJsonAsset(QString path, AssetSource *source = nullptr);

} // namespace ostrel
