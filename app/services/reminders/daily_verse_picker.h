#pragma once

// Picks a random encouraging verse from the shipped text: the primary translation's chapter
// files or an English bundle. Nothing here fails to the caller: a missing or damaged asset
// makes one try give no verse, and a pick gives up after twelve tries.
//
// English bundles (with their catalogs) and the primary translation's book names are kept
// for the life of the picker once read; a failed read is tried again next time.

#include "app/core/asset_source.h"
#include "app/core/json_types.h"
#include "app/core/random_source.h"
#include "app/services/reminders/daily_verse.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace ostrel {

class DailyVersePicker {
public:
    static constexpr int kTries = 12;

    // Reads through the given asset source, or the app's shared one when none is given.
    explicit DailyVersePicker(AssetSource *assets = nullptr);
    virtual ~DailyVersePicker() = default;

    // The picker whose caches the whole process shares.
    static DailyVersePicker &shared();

    // A verse of the translation (unknown ids become "hlv"), or none after twelve empty tries.
    // `random` may serve many calls; it must outlive this one.
    virtual QCoro::Task<std::optional<DailyVerse>> pick(RandomSource &random, QString translation);
    // One try: a non-empty verse of the chapter, or none.
    QCoro::Task<std::optional<DailyVerse>> pickInChapter(QString bookId, qint64 chapter, RandomSource &random,
                                                         QString translation);

    // Whether the translation's text ships with the app.
    bool ships(const QString &translation) const;

private:
    QCoro::Task<std::optional<DailyVerse>> pickPrimary(QString bookId, qint64 chapter, RandomSource &random);
    QCoro::Task<std::optional<DailyVerse>> pickEnglish(QString bookId, qint64 chapter, RandomSource &random,
                                                       QString translation);
    // The decoded bundle with its catalog under "_catalog", or none when it cannot be read.
    QCoro::Task<std::shared_ptr<const Json>> englishBundle(QString translation);
    QCoro::Task<QString> primaryBookName(QString bookId);
    QCoro::Task<std::optional<QString>> loadString(QString path);
    AssetSource &assets() const;

    AssetSource *m_assets;
    QHash<QString, std::shared_ptr<const Json>> m_englishBundles;
    QHash<QString, QString> m_bookNames; // "hlv:" + book id -> display name
};

// A pick through the shared picker.
QCoro::Task<std::optional<DailyVerse>> pickDailyVerse(RandomSource &random, QString translation);

// The catalog's first name for the upper-case book code, else the code itself.
QString englishBookName(const Json &bundle, const QString &code);

} // namespace ostrel
