#include "app/services/bible/bible_service.h"
#include "app/core/debug_log.h"
#include "app/core/json.h"

#include "app/models/verse_reference.h"
#include "app/services/bible/bible_assets.h"
#include "app/services/bible/bundle_builder.h"
#include "app/services/bible/gz_json_asset.h"
#include "app/models/translation_catalog.h"

namespace ostrel {

struct BibleService::Loaded {
    BibleIndex index;
    PlainJson bundle; // null for the primary translation
};

using namespace bible_assets;

BibleService::BibleService(AssetSource *assets, QObject *parent)
    : QObject(parent), m_assets(assets), m_translation(translation::kHlv)
{
}

BibleService::~BibleService() = default;

BibleService &BibleService::instance()
{
    static BibleService *service = new BibleService(); // lives for the whole process
    return *service;
}

AssetSource &BibleService::assets() const
{
    return m_assets ? *m_assets : AssetSource::shared();
}

bool BibleService::isCurrent(quint64 generation, const QString &id) const
{
    return generation == m_generation && id == m_translation;
}

bool BibleService::isAvailable(const QString &id) const
{
    return isShipped(assets(), id);
}

QCoro::Task<> BibleService::useTranslation(QString id)
{
    const QString normalized = normalizeTranslation(id);
    if (normalized == m_translation && m_index)
        co_return;
    m_translation = normalized;
    m_index.reset();
    m_loaded.reset();
    m_chapters.clear();
    ++m_generation;
    const quint64 generation = m_generation;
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
    if (m_translation == translation::kHlv)
        throw BibleLoadError(failure->toStdString()); // the primary text itself failed
    debugLog(QStringLiteral("Translation not loaded, showing the primary text: ") + *failure);
    auto primary = useTranslation(translation::kHlv);
    co_await primary;
    co_return failure;
}

QCoro::Task<std::shared_ptr<const BibleService::Loaded>> BibleService::loadTranslation(QString id)
{
    auto loaded = std::make_shared<Loaded>();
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
        loaded->index = buildBundleIndex(id, loaded->bundle, catalog);
    } catch (...) {
        rethrowAsLoadError(QStringLiteral("the %1 translation").arg(id));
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
    std::shared_ptr<const Loaded> loaded = co_await loadTranslation(id);
    if (isCurrent(generation, id)) {
        if (!m_index)
            m_chapters.clear(); // a missing index reloaded: chapters start afresh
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
    const QString id = m_translation;
    const quint64 generation = m_generation;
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
        QString code = bookId.toUpper();
        for (const BookMeta &book : loaded->index.books) {
            if (book.id == bookId) {
                code = book.code;
                break;
            }
        }
        chapter = buildBundleChapter(loaded->bundle, code, chapterNumber, BundleChapterMode::Reader);
    }
    if (isCurrent(generation, id))
        m_chapters.insert(key, chapter);
    co_return chapter;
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
