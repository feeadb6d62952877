/*
 * Loads one chapter of a shipped translation for a parallel column. The primary translation goes
 * through the primary chapter reader. Any other translation is read as a whole decoded bundle,
 * which the asset source keeps under a per-translation key, and buildBundleChapter then cuts it
 * down to the chapter.
 */
#include "app/services/bible/parallel_chapter_loader.h"

#include "app/core/json.h"
#include "app/models/translation_catalog.h"
#include "app/services/bible/bible_assets.h"
#include "app/services/bible/bundle_builder.h"
#include "app/services/bible/gz_json_asset.h"

#include <memory>

namespace ostrel {

namespace {
// Decoded bundles are kept by the asset source, which for the app lives as long as the process.
QString bundleKey(const QString &translationId)
{
    return QStringLiteral("parallel-bundle:") + translationId;
}
} // namespace

QCoro::Task<std::optional<Chapter>> ParallelChapterLoader::load(std::optional<QString> bookCode, QString bookId,
                                                                qint64 chapter, QString translationId,
                                                                AssetSource *assets)
{
    // Only an id already in the form normalizeTranslation gives continues; any other id yields
    // none.
    if (normalizeTranslation(translationId) != translationId)
        co_return std::nullopt;
    AssetSource &source = assets ? *assets : AssetSource::shared();

    if (translationId == translation::kHlv) {
        auto read = bible_assets::loadPrimaryChapter(&source, bookId, chapter);
        co_return co_await read;
    }

    const QString key = bundleKey(translationId);
    // The decoded bundle kept with the source, shared by every column that reads this translation.
    std::shared_ptr<const PlainJson> bundle = source.decoded<PlainJson>(key);
    if (!bundle) {
        // Decoding happens only when the source keeps no bundle for this key yet.
        auto task = loadGzJsonAsset(bible_assets::bundlePath(translationId), &source);
        bundle = std::make_shared<const PlainJson>(co_await task);
        // Another column may have loaded it meanwhile; keep the first.
        if (auto held = source.decoded<PlainJson>(key))
            bundle = held;
        else
            source.keepDecoded(key, bundle);
    }
    // Without a book code, the upper-cased book id serves as the code.
    const QString code = bookCode.value_or(bookId.toUpper());
    co_return buildBundleChapter(*bundle, code, chapter, BundleChapterMode::Parallel);
}

} // namespace ostrel
