#pragma once

// The one source of Bible text: the current translation, its index, and its chapters with a
// cache. The shared instance is observable: `changed()` follows every switch of translation.
//
// Overlapping calls: a load stores its result only when its translation is still the current
// one and no switch began in between, so a slow load of an earlier translation can never put
// its books or text under a later one. Its caller still gets its own result or error.

#include "app/core/asset_source.h"
#include "app/core/json_types.h"
#include "app/models/bible_chapter.h"
#include "app/models/bible_index.h"
#include "app/services/bible/bible_assets.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QObject>

#include <memory>
#include <optional>

namespace ostrel {

struct VerseReference;

class BibleService : public QObject {
    Q_OBJECT
public:
    // Reads through the given asset source, or the app's shared one when none is given.
    explicit BibleService(AssetSource *assets = nullptr, QObject *parent = nullptr);
    ~BibleService() override;

    static BibleService &instance();

    // Where a bundle translation is kept decoded between runs (bundle_cache.h), so that a start
    // decodes only its chapter; empty (the default, but for the shared instance) keeps none.
    void setCacheFolder(QString folder) { m_cacheFolder = std::move(folder); }

    const std::optional<BibleIndex> &index() const { return m_index; }
    const QString &translation() const { return m_translation; }

    // Switches the current translation (unknown ids become "hlv"); notifies after the new
    // index has loaded. The same id with an index loaded does nothing.
    QCoro::Task<> useTranslation(QString id);
    // The same, but when the translation's data cannot be read (a damaged bundle) the primary
    // text is used instead, so the reader never stays empty. Gives why it fell back, if it did;
    // fails only when the primary text cannot be read either.
    QCoro::Task<std::optional<QString>> useTranslationOrPrimary(QString id);
    // A translation the user chose for reading (the side menu, My page, a reminder's verse):
    // switches as useTranslationOrPrimary does, then tells open readers with chosen(), also
    // when it was current already.
    QCoro::Task<std::optional<QString>> chooseForReading(QString id);
    // The index of any translation, without switching to it: the current one's when it is
    // current and loaded. Fails as a switch to it would.
    QCoro::Task<BibleIndex> indexOf(QString id);
    // The index of the current translation, loaded when missing.
    QCoro::Task<BibleIndex> loadIndex();
    // A chapter of the current translation, from the cache when it holds it.
    QCoro::Task<Chapter> loadChapter(QString bookId, qint64 chapter);

    // Whether the translation's data ships with the app (the index for "hlv", the bundle and
    // its catalog for the others) and, for a bundle translation, did not fail to load the last
    // time this service tried it.
    bool isAvailable(const QString &id) const;
    // The asset source the service reads through.
    AssetSource &assetSource() const;

    std::optional<BookMeta> getBookById(const QString &bookId) const;
    // "<short name> <chapter>:<verse>", the book id standing in for an unknown book.
    QString formatReference(const VerseReference &reference) const;
    QList<BookMeta> oldTestamentBooks() const;
    QList<BookMeta> newTestamentBooks() const;

Q_SIGNALS:
    void changed();
    // The user chose this translation for reading; it is current now (chooseForReading).
    void chosen(const QString &id);

private:
    struct Loaded;
    QCoro::Task<std::shared_ptr<const Loaded>> loadTranslation(QString id);
    // The current translation's data, loaded and stored (while still current) when missing.
    QCoro::Task<std::shared_ptr<const Loaded>> ensureLoaded();
    // loadTranslation, keeping in m_unreadable whether a bundle translation could be read.
    QCoro::Task<std::shared_ptr<const Loaded>> loadTranslationNoted(QString id);
    bool isCurrent(quint64 generation, const QString &id) const;
    AssetSource &assets() const { return assetSource(); }

    // The fingerprint of the translation's shipped bundle and catalog, when the source gives one.
    std::optional<QByteArray> shippedFingerprint(const QString &id) const;

    AssetSource *m_assets;
    QString m_cacheFolder;
    std::optional<BibleIndex> m_index;
    QString m_translation;
    std::shared_ptr<const Loaded> m_loaded; // bundle and catalog of the current translation
    QHash<QString, Chapter> m_chapters;
    QSet<QString> m_unreadable; // bundle translations whose last load failed
    quint64 m_generation = 0; // advances on every switch, so late loads can tell they are stale
};

} // namespace ostrel
