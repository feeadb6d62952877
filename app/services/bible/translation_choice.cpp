/*
 * Applies the reading-translation rules on top of BibleService and ShippedTranslations. Each query
 * rebuilds the offered list from the service's availability and from whatever ShippedTranslations
 * the asset source keeps. The answers therefore change once openStoredTranslation has loaded the
 * names.
 */
#include "app/services/bible/translation_choice.h"

#include "app/models/translation_catalog.h"
#include "app/services/bible/bible_service.h"
#include "app/services/bible/shipped_translations.h"
#include "app/services/settings/app_settings.h"

namespace ostrel {

namespace {

// What is known of the shipped texts' names; the catalogue's until they have been read.
ShippedTranslations shippedOf(const BibleService &bible)
{
    // Without a kept result, a default ShippedTranslations stands, which holds no duplicates.
    return ShippedTranslations::known(&bible.assetSource()).value_or(ShippedTranslations());
}

} // namespace

QStringList offeredTranslations(const BibleService &bible)
{
    const ShippedTranslations shipped = shippedOf(bible);
    QStringList offered;
    for (const QString &id : {translation::kHlv, translation::kBsb, translation::kWeb, translation::kKjv}) {
        // The fixed order of the list is kept; a duplicate is left out even when it is available.
        if (bible.isAvailable(id) && !shipped.isDuplicate(id))
            offered << id;
    }
    return offered;
}

std::optional<QString> offeredTranslation(const QString &id, const BibleService &bible)
{
    const QString canonical = shippedOf(bible).canonical(id);
    // The id is mapped first, so a duplicate bundle id resolves to the primary, which must then
    // itself be offered.
    if (!offeredTranslations(bible).contains(canonical))
        return std::nullopt;
    return canonical;
}

QString readingTranslation(const QString &id, const BibleService &bible)
{
    // Any id that is not offered, an empty or unknown one included, reads the primary text.
    return offeredTranslation(id, bible).value_or(translation::kHlv);
}

QString translationTitle(const QString &id, const BibleService &bible)
{
    return shippedOf(bible).name(id);
}

QCoro::Task<std::optional<QString>> chooseTranslation(AppSettings *settings, BibleService *bible, QString id)
{
    const QString chosen = readingTranslation(id, *bible);
    auto store = settings->setBibleTranslation(chosen);
    // The choice is stored before the switch, so it stays stored even when the switch falls back
    // to the primary.
    co_await store;
    auto use = bible->chooseForReading(chosen);
    co_return co_await use;
}

QCoro::Task<std::optional<QString>> openStoredTranslation(const AppSettings *settings, BibleService *bible)
{
    auto names = ShippedTranslations::load(&bible->assetSource());
    // The names are loaded first, or readingTranslation would not yet treat duplicates as the
    // primary.
    co_await names;
    const QString stored = readingTranslation(settings->bibleTranslation(), *bible);
    auto use = bible->useTranslationOrPrimary(stored);
    co_return co_await use;
}

} // namespace ostrel
