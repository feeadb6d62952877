/*
 * Keeps one current translation with its index, its loaded data and a chapter cache, and loads
 * them lazily through the asset source. useTranslation resets that state and advances a generation
 * counter. loadIndex and loadChapter go through ensureLoaded, then loadTranslationNoted, then
 * loadTranslation, and store results only while isCurrent still holds for the id and generation
 * they began with. The primary translation is an index file plus one JSON file per chapter. Others
 * come from a gzip bundle and catalog, or from a BundleCache written off the UI thread after an
 * earlier decode and matched by the shipped files' fingerprint.
 */
#include "app/services/bible/bible_service.h"
#include "app/core/debug_log.h"
#include "app/core/json.h"

#include "app/models/verse_reference.h"
#include "app/services/bible/bible_assets.h"
#include "app/services/bible/bundle_builder.h"
#include "app/services/bible/bundle_cache.h"
#include "app/services/bible/gz_json_asset.h"
#include "app/models/translation_catalog.h"
#include "app/core/async.h"

#include <QThreadPool>

namespace ostrel {

// The result of one load of a translation. It is shared as const, so a caller keeps using it after
// a switch drops the service's own pointer.
struct BibleService::Loaded {
    BibleIndex index;
    PlainJson bundle; // null for the primary translation and for a cached one
    std::shared_ptr<const BundleCache> cache; // a bundle translation decoded in an earlier run
};

using namespace bible_assets;

BibleService::BibleService(AssetSource *assets, QObject *parent)
    : QObject(parent), m_assets(assets), m_translation(translation::kHlv)
{
}

BibleService::~BibleService() = default;

BibleService &BibleService::instance()
{
    // The lambda runs once, on the first call. Only this shared instance gets a cache folder;
    // instances made directly keep none unless setCacheFolder is called.
    static BibleService *service = [] {
        auto *made = new BibleService(); // lives for the whole process
        made->setCacheFolder(BundleCache::defaultFolder());
        return made;
    }();
    return *service;
}

AssetSource &BibleService::assetSource() const
{
    // Without an injected source, the app's shared one is used.
    return m_assets ? *m_assets : AssetSource::shared();
}

bool BibleService::isCurrent(quint64 generation, const QString &id) const
{
    // Both checks are needed. A switch away and back leaves the id equal but advances the
    // generation, so a load begun before the round trip is still refused.
    return generation == m_generation && id == m_translation;
}

bool BibleService::isAvailable(const QString &id) const
{
    // A translation whose last load failed is hidden even though its files exist, until a later
    // load of it succeeds.
    return isShipped(assets(), id) && !m_unreadable.contains(id);
}

QCoro::Task<> BibleService::useTranslation(QString id)
{
    const QString normalized = normalizeTranslation(id);
    if (normalized == m_translation && m_index)
        co_return;
    m_translation = normalized;
    // The old translation's state is dropped before the load, so reads in between see no index
    // rather than the old one. The generation bump makes any load still running for an earlier
    // switch discard its result.
    m_index.reset();
    m_loaded.reset();
    m_chapters.clear();
    ++m_generation;
    const quint64 generation = m_generation;
    // A failed load throws out of here before changed() is emitted, leaving m_translation set to
    // the new id with no index.
    co_await loadIndex();
    // A later switch notifies for itself.
    if (isCurrent(generation, normalized))
        Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> BibleService::useTranslationOrPrimary(QString id)
{
    std::optional<QString> failure;
    try {
        auto task = useTranslation(id);
        co_await task;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure)
        co_return std::nullopt;
    // useTranslation sets m_translation before loading, so it still names the id that failed. This
    // branch is therefore taken only when the primary text itself failed.
    if (m_translation == translation::kHlv)
        throw BibleLoadError(failure->toStdString()); // the primary text itself failed
    debugLog(QStringLiteral("Translation not loaded, showing the primary text: ") + *failure);
    // If the primary also fails, that error propagates to the caller.
    auto primary = useTranslation(translation::kHlv);
    co_await primary;
    co_return failure;
}

QCoro::Task<std::optional<QString>> BibleService::chooseForReading(QString id)
{
    auto switching = useTranslationOrPrimary(id);
    const std::optional<QString> failure = co_await switching;
    // Emitted even when nothing changed, and with the id that ended up current, which is the
    // primary after a fallback.
    Q_EMIT chosen(m_translation);
    co_return failure;
}

QCoro::Task<BibleIndex> BibleService::indexOf(QString id)
{
    const QString normalized = normalizeTranslation(id);
    if (normalized == m_translation && m_index)
        co_return BibleIndex(*m_index);
    // The other translation is loaded in full but not stored, so each call loads it again (or
    // reopens its cache file). Only m_unreadable is updated.
    std::shared_ptr<const Loaded> loaded = co_await loadTranslationNoted(normalized);
    co_return loaded->index;
}

QCoro::Task<std::shared_ptr<const BibleService::Loaded>> BibleService::loadTranslationNoted(QString id)
{
    std::shared_ptr<const Loaded> loaded;
    try {
        auto loading = loadTranslation(id);
        loaded = co_await loading;
    } catch (...) {
        // Not offered again until a load of it works (a reader may still try it).
        if (id != translation::kHlv)
            m_unreadable.insert(id);
        throw;
    }
    // A success clears any earlier mark.
    m_unreadable.remove(id);
    co_return loaded;
}

QCoro::Task<std::shared_ptr<const BibleService::Loaded>> BibleService::loadTranslation(QString id)
{
    auto loaded = std::make_shared<Loaded>();
    // Only the primary's index is read here. Its chapters are read one file at a time by
    // loadChapter, and the bundle and cache stay null.
    if (id == translation::kHlv) {
        try {
            const QString text = co_await assets().loadString(indexPath());
            const PlainJson value = json::parsePlain(text.toUtf8());
            json::requireObject(value, "index");
            loaded->index = BibleIndex::fromJson(value);
        } catch (...) {
            rethrowAsLoadError(indexPath());
        }
        co_return loaded;
    }

    // Decoded in an earlier run from these very files: only the index and the chapters asked
    // for are read.
    const std::optional<QByteArray> fingerprint = m_cacheFolder.isEmpty() ? std::nullopt : shippedFingerprint(id);
    if (fingerprint) {
        // The folder is copied before suspending, so a setCacheFolder in between does not change
        // which folder this load opens.
        const QString folder = m_cacheFolder;
        co_await nextTurn(); // a read, which suspends as every asset read does
        // A missing file, another fingerprint or a damaged header gives null, and the full decode
        // below runs instead.
        if (std::shared_ptr<const BundleCache> cache = BundleCache::open(folder, id, *fingerprint)) {
            loaded->index = cache->index();
            loaded->cache = std::move(cache);
            co_return loaded;
        }
    }

    PlainJson catalog;
    try {
        auto bundleTask = loadGzJsonAsset(bundlePath(id), &assets());
        loaded->bundle = co_await bundleTask;
    } catch (...) {
        rethrowAsLoadError(bundlePath(id));
    }
    try {
        const QString text = co_await assets().loadString(catalogPath(id));
        catalog = json::parsePlain(text.toUtf8());
        json::requireObject(catalog, "catalog");
    } catch (...) {
        rethrowAsLoadError(catalogPath(id));
    }
    try {
        // Errors here name the translation rather than a file, since either file could be at
        // fault.
        loaded->index = buildBundleIndex(id, loaded->bundle, catalog);
    } catch (...) {
        rethrowAsLoadError(QStringLiteral("the %1 translation").arg(id));
    }
    if (fingerprint) {
        // Kept for the next run, written off the UI thread; the bundle is only read there.
        std::shared_ptr<const Loaded> decoded = loaded;
        QThreadPool::globalInstance()->start([decoded, folder = m_cacheFolder, id, stamp = *fingerprint] {
            // An empty string means the write succeeded. A failure is only logged, and the next
            // run decodes the bundle again.
            const QString error = BundleCache::write(folder, id, stamp, decoded->index, decoded->bundle);
            if (!error.isEmpty())
                debugLog(QStringLiteral("Bible cache not written: ") + error);
        });
    }
    co_return loaded;
}

QCoro::Task<std::shared_ptr<const BibleService::Loaded>> BibleService::ensureLoaded()
{
    // Copies: QCoro 0.8 moves from a plain lvalue given to co_return, which would empty the member.
    if (m_index && m_loaded)
        co_return std::shared_ptr<const Loaded>(m_loaded);
    const QString id = m_translation;
    const quint64 generation = m_generation;
    std::shared_ptr<const Loaded> loaded = co_await loadTranslationNoted(id);
    if (isCurrent(generation, id)) {
        if (!m_index)
            m_chapters.clear(); // a missing index reloaded: chapters start afresh
        // Stored only while still current. A load whose translation was switched away still
        // returns its data to its caller but leaves the service's state alone.
        m_index = loaded->index;
        m_loaded = loaded;
    }
    co_return loaded;
}

QCoro::Task<BibleIndex> BibleService::loadIndex()
{
    if (m_index)
        co_return BibleIndex(*m_index); // a copy (see ensureLoaded)
    std::shared_ptr<const Loaded> loaded = co_await ensureLoaded();
    co_return loaded->index;
}

QCoro::Task<Chapter> BibleService::loadChapter(QString bookId, qint64 chapterNumber)
{
    // Captured before any suspension, so the key, the branch and the later isCurrent check all
    // refer to the translation current when the call began.
    const QString id = m_translation;
    const quint64 generation = m_generation;
    // For example "web:gen:1"; the translation id keeps chapters of different translations apart.
    const QString key = id + u':' + bookId + u':' + QString::number(chapterNumber);
    if (auto it = m_chapters.constFind(key); it != m_chapters.constEnd())
        co_return *it;

    Chapter chapter;
    if (id == translation::kHlv) {
        auto read = loadPrimaryChapter(&assets(), bookId, chapterNumber);
        chapter = co_await read;
    } else {
        // Built from the bundle this call loaded, even when a switch happened meanwhile.
        std::shared_ptr<const Loaded> loaded = co_await ensureLoaded();
        // Used when the book id is missing from the index: "gen" becomes the code "GEN".
        QString code = bookId.toUpper();
        for (const BookMeta &book : loaded->index.books) {
            if (book.id == bookId) {
                code = book.code;
                break;
            }
        }
        if (loaded->cache) {
            // The key has the bundle's own form, such as "GEN_1". chapterBundle returns a
            // one-chapter bundle, which buildBundleChapter reads as it would the full one.
            const PlainJson part = loaded->cache->chapterBundle(code + u'_' + QString::number(chapterNumber));
            chapter = buildBundleChapter(part, code, chapterNumber, BundleChapterMode::Reader);
        } else {
            chapter = buildBundleChapter(loaded->bundle, code, chapterNumber, BundleChapterMode::Reader);
        }
    }
    if (isCurrent(generation, id))
        m_chapters.insert(key, chapter);
    co_return chapter;
}

std::optional<QByteArray> BibleService::shippedFingerprint(const QString &id) const
{
    // The gzip file is tried first, then the plain one, in the same order isShipped accepts them.
    QString plain = bundlePath(id);
    plain.chop(3);
    std::optional<QByteArray> bundle = assets().fingerprint(bundlePath(id));
    if (!bundle)
        bundle = assets().fingerprint(plain);
    const std::optional<QByteArray> catalog = assets().fingerprint(catalogPath(id));
    if (!bundle || !catalog)
        return std::nullopt;
    // Joined with '|' so that a change to either file changes the stamp BundleCache compares byte
    // for byte.
    return *bundle + '|' + *catalog;
}

std::optional<BookMeta> BibleService::getBookById(const QString &bookId) const
{
    if (!m_index)
        return std::nullopt;
    for (const BookMeta &book : m_index->books) {
        if (book.id == bookId)
            return book;
    }
    return std::nullopt;
}

QString BibleService::formatReference(const VerseReference &reference) const
{
    const auto book = getBookById(reference.bookId);
    return (book ? book->shortName : reference.bookId) + u' ' + QString::number(reference.chapter) + u':' + reference.verse;
}

QList<BookMeta> BibleService::oldTestamentBooks() const
{
    QList<BookMeta> out;
    if (m_index) {
        for (const BookMeta &book : m_index->books) {
            // Books with order below 40 count as Old Testament. With buildBundleIndex's 1-based
            // order, that is the first 39 canonical codes.
            if (book.order < 40)
                out.append(book);
        }
    }
    return out;
}

QList<BookMeta> BibleService::newTestamentBooks() const
{
    QList<BookMeta> out;
    if (m_index) {
        for (const BookMeta &book : m_index->books) {
            if (book.order >= 40)
                out.append(book);
        }
    }
    return out;
}

} // namespace ostrel
