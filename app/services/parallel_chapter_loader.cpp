/*
 * Loads one chapter of a translation for a parallel column. The primary translation is read
 * chapter by chapter through bible_assets. Any other translation comes from a bundle of the whole
 * translation, decoded once and kept in a process-wide map, and buildBundleChapter then cuts the
 * chapter out of it.
 */
#include "app/services/parallel_chapter_loader.h"

#include "app/core/json.h"
#include "app/l10n/languages.h"
#include "app/services/bible_assets.h"
#include "app/services/bundle_builder.h"
#include "app/services/gz_json_asset.h"

#include <QHash>

#include <memory>

namespace ostrel {

namespace {
// Decoded bundles by translation id, kept for the process's life.
QHash<QString, std::shared_ptr<const PlainJson>> &bundles()
{
    static QHash<QString, std::shared_ptr<const PlainJson>> map;
    return map;
}
} // namespace

void ParallelChapterLoader::clearBundlesForTest()
{
    bundles().clear();
}

QCoro::Task<std::optional<Chapter>> ParallelChapterLoader::load(std::optional<QString> bookCode, QString bookId,
                                                                qint64 chapter, QString translationId,
                                                                AssetSource *assets)
{
    // An id that normalizeTranslation would change is refused with none, so no other translation
    // is loaded in its place.
    if (normalizeTranslation(translationId) != translationId)
        co_return std::nullopt;
    AssetSource &source = assets ? *assets : AssetSource::shared();

    if (translationId == translation::kHlv) {
        auto read = bible_assets::loadPrimaryChapter(&source, bookId, chapter);
        co_return co_await read;
    }

    std::shared_ptr<const PlainJson> bundle = bundles().value(translationId);
    if (!bundle) {
        // Two first loads of the same translation that overlap both decode the bundle; the check
        // after the wait keeps only one of them.
        auto task = loadGzJsonAsset(bible_assets::bundlePath(translationId), &source);
        bundle = std::make_shared<const PlainJson>(co_await task);
        // Another column may have loaded it meanwhile; keep the first.
        if (auto held = bundles().value(translationId))
            bundle = held;
        else
            bundles().insert(translationId, bundle);
    }
    // Without a book code the book id is upper-cased, so "gen" is looked up as "GEN".
    const QString code = bookCode.value_or(bookId.toUpper());
    co_return buildBundleChapter(*bundle, code, chapter, BundleChapterMode::Parallel);
}

} // namespace ostrel
