/*
 * Builds small in-memory Bible assets for service tests. gzip wraps zlib's deflate to produce
 * gzip-format bytes in one pass. putPrimary writes a primary-format index and one chapter.
 * putBundle writes a bundle and its catalog entry under paths keyed by the translation id, and
 * passes the bundle through gzip unless told to keep it plain.
 */
#include "tests/support/bible_fixtures.h"

#include <zlib.h>

namespace ostrel::test {

QByteArray gzip(const QByteArray &bytes)
{
    z_stream stream{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of a zlib wrapper,
    // so readers that expect .gz data can open the result.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest output this input can compress to, and 32 bytes of slack are
    // added on top, so the buffer is big enough for one call to finish the stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // Z_FINISH in a single call works only because the output buffer was sized for the whole
    // result above.
    deflate(&stream, Z_FINISH);
    // The buffer was over-allocated, so it is trimmed to the bytes deflate actually wrote.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

void putPrimary(MemoryAssetSource &assets)
{
    // The stats agree with the books listed: chapterCount 71 is Genesis 50 plus John 21, and
    // verseCount 2 matches the two verses of Genesis 1 below.
    assets.put("assets/bible/index.json", R"({
      "version": "HLV", "name": "Primary", "nameLocal": "Primary", "copyright": "c",
      "license": {"type": "PD", "note": "", "validFrom": "", "validTo": ""},
      "books": [
        {"code": "GEN", "id": "gen", "order": 1, "shortName": "Genesis", "longName": "Genesis", "chapterCount": 50},
        {"code": "JHN", "id": "jhn", "order": 43, "shortName": "John", "longName": "John", "chapterCount": 21}
      ],
      "stats": {"bookCount": 2, "chapterCount": 71, "verseCount": 2, "footnoteCount": 0, "crossRefCount": 0}
    })");
    assets.put("assets/bible/gen/1.json", R"({"number": 1, "verses": [
      {"number": "1", "segments": [{"type": "text", "text": "In the beginning"}]},
      {"number": "2", "segments": [{"type": "text", "text": "The earth"}]}]})");
}

void putBundle(MemoryAssetSource &assets, const QString &id, const QByteArray &bundleJson,
               const QByteArray &catalogJson, bool compressed)
{
    // The id fills both placeholders, so "kjv" gives assets/bible/kjv/kjv.json.gz.
    assets.put(QStringLiteral("assets/bible/%1/%1.json.gz").arg(id), compressed ? gzip(bundleJson) : bundleJson);
    assets.put(QStringLiteral("assets/bible/%1/catalog_entry.json").arg(id), catalogJson);
}

} // namespace ostrel::test
