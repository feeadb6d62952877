/*
 * Maps translation and chapter ids to paths under assets/bible, tells whether a translation's data
 * is present, and reads one primary-format chapter. isShipped and the loaders build every path
 * from the same helpers. Each loader's catch hands its failure to rethrowAsLoadError, which turns
 * asset and stored-data errors into BibleLoadError.
 */
#include "app/services/bible/bible_assets.h"

#include "app/core/json.h"
#include "app/l10n/languages.h"

namespace ostrel::bible_assets {

QString indexPath()
{
    return QStringLiteral("assets/bible/index.json");
}

QString chapterPath(const QString &bookId, qint64 chapter)
{
    // For "gen" and 1 this gives assets/bible/gen/1.json. The chapter is printed in decimal with
    // no padding.
    return QStringLiteral("assets/bible/") + bookId + u'/' + QString::number(chapter) + QStringLiteral(".json");
}

QString bundlePath(const QString &translationId)
{
    return QStringLiteral("assets/bible/") + translationId + u'/' + translationId + QStringLiteral(".json.gz");
}

QString catalogPath(const QString &translationId)
{
    return QStringLiteral("assets/bible/") + translationId + QStringLiteral("/catalog_entry.json");
}

bool isShipped(const AssetSource &assets, const QString &translationId)
{
    // The primary translation has no bundle, so the index file alone decides.
    if (translationId == translation::kHlv)
        return assets.exists(indexPath());
    // An id that normalization would change is not a known translation, so no file of it is looked
    // for.
    if (normalizeTranslation(translationId) != translationId)
        return false;
    QString plain = bundlePath(translationId);
    // Dropping ".gz" gives the uncompressed name, such as web/web.json, which also counts as the
    // bundle. The catalog is required either way.
    plain.chop(3);
    return (assets.exists(bundlePath(translationId)) || assets.exists(plain)) && assets.exists(catalogPath(translationId));
}

void rethrowAsLoadError(const QString &what)
{
    try {
        // A bare throw rethrows the exception being handled. Exception types other than the two
        // caught leave this function unchanged.
        throw;
    } catch (const AssetError &e) {
        // The asset error's message passes on as it stands; only a stored-data error gets `what`
        // put in front.
        throw BibleLoadError(e.what());
    } catch (const StoredDataError &e) {
        throw BibleLoadError(QStringLiteral("Could not read %1: %2").arg(what, QString::fromUtf8(e.what())).toStdString());
    }
}

QCoro::Task<Chapter> loadPrimaryChapter(AssetSource *assets, QString bookId, qint64 chapter)
{
    const QString path = chapterPath(bookId, chapter);
    try {
        const QString text = co_await assets->loadString(path);
        const PlainJson value = json::parsePlain(text.toUtf8(), path);
        json::requireObject(value, "chapter");
        co_return Chapter::fromJson(value);
    } catch (...) {
        // A failed read, parse or object check each leaves as a BibleLoadError naming the chapter
        // path.
        rethrowAsLoadError(path);
    }
}

} // namespace ostrel::bible_assets
