#pragma once

// Small Bible data for service tests: a primary-format index and chapter, and bundles.

#include "tests/support/memory_asset_source.h"

#include <QByteArray>

namespace ostrel::test {

QByteArray gzip(const QByteArray &bytes);

// index.json with Genesis and John, and Genesis 1 with two verses.
void putPrimary(MemoryAssetSource &assets);
// A bundle translation: the given bundle JSON (gzipped unless plain) and a catalog.
void putBundle(MemoryAssetSource &assets, const QString &id, const QByteArray &bundleJson,
               const QByteArray &catalogJson = R"({"books":{"GEN":["Genesis","The First Book of Moses"]},"shortTitle":"T"})",
               bool compressed = true);

} // namespace ostrel::test
