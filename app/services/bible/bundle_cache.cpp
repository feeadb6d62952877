/*
 * Stores a decoded bundle translation in one file per translation, so later runs skip the full
 * decode. The file holds an 8-byte header length, then a QDataStream header, then a body of small
 * JSON texts, one per chapter. The header carries the magic, format, translation id, fingerprint,
 * index, and a table of chapter keys with offsets and lengths. write builds all of it in memory
 * and commits it through QSaveFile. open checks the header against the expected id and fingerprint
 * and keeps the file open, so chapterBundle reads and parses only the chapter asked for.
 */
#include "app/services/bible/bundle_cache.h"

#include "app/core/json.h"
#include "app/core/stored_data_error.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace ostrel {

namespace {

const QByteArray kMagic = QByteArrayLiteral("ostrel-bundle-cache");
constexpr quint32 kFormat = 1;
// A header larger than this is not one this code wrote.
constexpr quint64 kMaxHeader = 16 << 20;

QString cachePath(const QString &folder, const QString &translationId)
{
    // For "web" this is "<folder>/web.cache".
    return QDir(folder).filePath(translationId + QStringLiteral(".cache"));
}

void writeIndex(QDataStream &out, const BibleIndex &index)
{
    // readIndex must read the same fields, in the same order and types. A layout change needs a
    // new kFormat so older files are refused.
    out << index.version << index.name << index.copyright;
    const LicenseInfo &l = index.license;
    out << l.type << l.note << l.validFrom << l.validTo << l.url << l.publisherUrl;
    out << quint32(index.books.size());
    for (const BookMeta &b : index.books)
        out << b.code << b.id << b.order << b.shortName << b.longName << b.chapterCount;
    const BibleStats &s = index.stats;
    out << s.bookCount << s.chapterCount << s.verseCount << s.footnoteCount;
}

bool readIndex(QDataStream &in, BibleIndex &index)
{
    in >> index.version >> index.name >> index.copyright;
    LicenseInfo &l = index.license;
    in >> l.type >> l.note >> l.validFrom >> l.validTo >> l.url >> l.publisherUrl;
    quint32 books = 0;
    in >> books;
    // The bound of 1000 keeps a damaged count from driving a long loop of reads.
    if (in.status() != QDataStream::Ok || books > 1000)
        return false;
    for (quint32 i = 0; i < books; ++i) {
        BookMeta b;
        in >> b.code >> b.id >> b.order >> b.shortName >> b.longName >> b.chapterCount;
        index.books.append(b);
    }
    BibleStats &s = index.stats;
    in >> s.bookCount >> s.chapterCount >> s.verseCount >> s.footnoteCount;
    // A read past the end sets the status, so a truncated header is refused here.
    return in.status() == QDataStream::Ok;
}

// The bundle's entry of one group for the key, or none.
const PlainJson *entry(const PlainJson &bundle, const char *group, const std::string &key)
{
    // A null entry is returned as it is and copied into the part. buildBundleChapter later treats
    // it as absent.
    const auto table = bundle.find(group);
    if (table == bundle.end() || !table->is_object())
        return nullptr;
    const auto it = table->find(key);
    return it == table->end() ? nullptr : &*it;
}

} // namespace

QString BundleCache::defaultFolder()
{
    // An empty variable counts as unset.
    const QString override = qEnvironmentVariable("OSTREL_CACHE_DIR");
    const QString base =
        override.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Ostrel")
                           : override;
    return QDir(base).filePath(QStringLiteral("bible"));
}

std::shared_ptr<const BundleCache> BundleCache::open(const QString &folder, const QString &translationId,
                                                     const QByteArray &fingerprint)
{
    const QString path = cachePath(folder, translationId);
    std::shared_ptr<const ReadOnlyFile> file = ReadOnlyFile::open(path);
    if (!file)
        return nullptr;
    quint64 headerSize = 0;
    char sizeBytes[8];
    // A file shorter than the 8 size bytes is refused.
    if (file->read(0, sizeBytes, 8) != 8)
        return nullptr;
    {
        QDataStream sizeIn(QByteArray::fromRawData(sizeBytes, 8));
        sizeIn >> headerSize;
    }
    // Checked before allocating, so a damaged size cannot request a huge buffer.
    if (headerSize == 0 || headerSize > kMaxHeader)
        return nullptr;
    QByteArray header(qsizetype(headerSize), Qt::Uninitialized);
    if (file->read(8, header.data(), qint64(headerSize)) != qint64(headerSize))
        return nullptr;

    QDataStream in(header);
    QByteArray magic, storedFingerprint;
    quint32 format = 0;
    QString storedId;
    in >> magic >> format >> storedId >> storedFingerprint;
    // Any mismatch gives null, so a changed shipped file, a new format or another translation's
    // file leads to a fresh decode.
    if (in.status() != QDataStream::Ok || magic != kMagic || format != kFormat || storedId != translationId ||
        storedFingerprint != fingerprint)
        return nullptr;
    auto cache = std::make_shared<BundleCache>();
    if (!readIndex(in, cache->m_index))
        return nullptr;
    quint32 chapters = 0;
    in >> chapters;
    if (in.status() != QDataStream::Ok || chapters > 100000)
        return nullptr;
    const qint64 bodyStart = 8 + qint64(headerSize);
    const qint64 fileSize = QFileInfo(path).size();
    cache->m_chapters.reserve(chapters);
    for (quint32 i = 0; i < chapters; ++i) {
        QString key;
        Place place;
        in >> key >> place.offset >> place.length;
        // Offsets are stored relative to the body. With a 500-byte header, a stored offset 0
        // becomes 508, the first byte after the size field and header.
        place.offset += bodyStart;
        // Each chapter must lie within the file as it is now, so a truncated body is refused at
        // open rather than at a chapter read.
        if (in.status() != QDataStream::Ok || place.offset < bodyStart || place.length < 0 ||
            place.offset + place.length > fileSize)
            return nullptr;
        cache->m_chapters.insert(key, place);
    }
    // The file stays open for chapterBundle, owned jointly with whoever else holds it.
    cache->m_file = std::move(file);
    return cache;
}

QString BundleCache::write(const QString &folder, const QString &translationId, const QByteArray &fingerprint,
                           const BibleIndex &index, const PlainJson &bundle)
{
    QByteArray body;
    QByteArray table;
    QDataStream tableOut(&table, QIODevice::WriteOnly);
    quint32 count = 0;
    const auto chapters = bundle.find("chapters");
    if (chapters != bundle.end() && chapters->is_object()) {
        for (auto it = chapters->begin(); it != chapters->end(); ++it) {
            // Each part is a bundle of one chapter, such as
            // {"chapters":{"GEN_1":{...}},"headings":{"GEN_1":[...]}}, which buildBundleChapter
            // reads like the full bundle.
            PlainJson part = PlainJson::object();
            part["chapters"][it.key()] = it.value();
            if (const PlainJson *headings = entry(bundle, "headings", it.key()))
                part["headings"][it.key()] = *headings;
            if (const PlainJson *bridges = entry(bundle, "bridges", it.key()))
                part["bridges"][it.key()] = *bridges;
            const std::string text = part.dump();
            // The offset is the body's size before this append, which open then shifts by the
            // header's end.
            tableOut << QString::fromStdString(it.key()) << qint64(body.size()) << qint64(text.size());
            body.append(text.data(), qsizetype(text.size()));
            ++count;
        }
    }
    QByteArray header;
    {
        QDataStream out(&header, QIODevice::WriteOnly);
        out << kMagic << kFormat << translationId << fingerprint;
        writeIndex(out, index);
        out << count;
        // The table is appended raw, with no length prefix, directly after the count, matching how
        // open reads one entry at a time.
        out.writeRawData(table.constData(), int(table.size()));
    }
    QByteArray size;
    {
        QDataStream out(&size, QIODevice::WriteOnly);
        // Written as a quint64 after the header is complete; open reads these 8 bytes first.
        out << quint64(header.size());
    }

    if (!QDir().mkpath(folder))
        return QStringLiteral("could not make the folder %1").arg(folder);
    // QSaveFile replaces the target only on commit, so a reader never sees half a file, and
    // cancelWriting leaves the old file in place.
    QSaveFile file(cachePath(folder, translationId));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(size) != size.size() || file.write(header) != header.size() || file.write(body) != body.size()) {
        file.cancelWriting();
        return file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    // An empty string means success.
    return {};
}

PlainJson BundleCache::chapterBundle(const QString &key) const
{
    const auto place = m_chapters.constFind(key);
    if (place == m_chapters.constEnd())
        return PlainJson{{"chapters", PlainJson::object()}};
    QByteArray text(qsizetype(place->length), Qt::Uninitialized);
    if (m_file->read(place->offset, text.data(), place->length) != place->length)
        throw StoredDataError({}, "the cached chapter could not be read", m_file->path().toStdString());
    PlainJson part = json::parsePlain(text, m_file->path());
    if (!part.is_object())
        throw StoredDataError({}, "not a JSON object", m_file->path().toStdString());
    return part;
}

} // namespace ostrel
