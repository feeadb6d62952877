/*
 * Checks asset paths, loads assets from a folder, caches decoded text and keeps the process-wide
 * asset source. checkPath is the gate: FileAssetSource runs it before it touches the disk, and
 * exists and fingerprint turn its AssetError into a false or empty answer. loadString sits above
 * any subclass's load and caches text by path. shared() builds a FileAssetSource at defaultRoot on
 * first use, unless setShared installed another source first.
 */
#include "app/core/asset_source.h"

#include "app/core/async.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <algorithm>

namespace ostrel {

AssetError::AssetError(const QString &path, const QString &reason)
    : std::runtime_error(QStringLiteral("Unable to load asset: %1 (%2)").arg(path, reason).toStdString()), m_path(path)
{
}

void AssetSource::checkPath(const QString &path)
{
    if (path.isEmpty())
        throw AssetError(path, QStringLiteral("empty asset path"));
    // A leading slash, any backslash or any colon is refused, so a drive prefix such as "C:" never
    // reaches the file system.
    if (path.startsWith(u'/') || path.startsWith(u'\\') || path.contains(u'\\') || path.contains(u':'))
        throw AssetError(path, QStringLiteral("asset paths are relative, with forward slashes"));
    // "a//b" splits into an empty middle segment and "a/" into an empty last one; both are
    // refused, as are "." and "..", so "assets/../x" fails.
    const auto parts = path.split(u'/');
    for (const QString &part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            throw AssetError(path, QStringLiteral("asset paths may not leave the asset folder"));
    }
}

QCoro::Task<QString> AssetSource::loadString(QString path)
{
    // A cached text still waits one turn, so a cache hit suspends like a miss.
    if (auto it = m_textCache.constFind(path); it != m_textCache.constEnd()) {
        co_await nextTurn();
        co_return *it;
    }
    // When load throws, nothing is cached; invalid UTF-8 is decoded with replacement characters.
    const QByteArray bytes = co_await load(path);
    QString text = QString::fromUtf8(bytes);
    m_textCache.insert(path, text);
    co_return text;
}

namespace {
std::shared_ptr<AssetSource> &sharedSource()
{
    static std::shared_ptr<AssetSource> source;
    return source;
}
} // namespace

AssetSource &AssetSource::shared()
{
    auto &s = sharedSource();
    if (!s)
        s = std::make_shared<FileAssetSource>(FileAssetSource::defaultRoot());
    return *s;
}

void AssetSource::setShared(std::shared_ptr<AssetSource> source)
{
    sharedSource() = std::move(source);
}

FileAssetSource::FileAssetSource(QString root) : m_root(std::move(root)) {}

QString FileAssetSource::defaultRoot()
{
    const QByteArray env = qgetenv("OSTREL_DATA_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    Dl_info info{};
    // Looking up this function's own address gives the path of the binary that holds it, so the
    // root is that binary's folder.
    if (dladdr(reinterpret_cast<void *>(&FileAssetSource::defaultRoot), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir::currentPath();
}

QCoro::Task<QByteArray> FileAssetSource::load(QString path)
{
    checkPath(path);
    // checkPath runs before the first suspension, and the file is only opened after it.
    co_await nextTurn();
    QFile file(QDir(m_root).filePath(path));
    if (!file.open(QIODevice::ReadOnly))
        throw AssetError(path, file.errorString());
    co_return file.readAll();
}

bool FileAssetSource::exists(const QString &path) const
{
    try {
        checkPath(path);
    } catch (const AssetError &) {
        return false;
    }
    // isFile is false both for a missing entry and for a folder.
    return QFileInfo(QDir(m_root).filePath(path)).isFile();
}

std::optional<QByteArray> FileAssetSource::fingerprint(const QString &path) const
{
    try {
        checkPath(path);
    } catch (const AssetError &) {
        return std::nullopt;
    }
    QFile file(QDir(m_root).filePath(path));
    const QFileInfo info(file);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The last bytes of a gzip stream are the checksum and size of what it holds.
    const qint64 size = file.size();
    // A file shorter than 8 bytes is read whole from offset 0: a 5-byte file gives "5:<msecs>:"
    // and 10 hex digits.
    file.seek(std::max<qint64>(0, size - 8));
    const QByteArray tail = file.read(8);
    return QByteArray::number(size) + ':' +
           QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ':' + tail.toHex();
}

} // namespace ostrel
