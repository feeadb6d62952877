/*
 * Filters a fixed list of four translation ids by what the Bible service reports as available,
 * falls back to the primary id, and performs a choice as two awaited steps.
 */
#include "app/widgets/translation_choice.h"

#include "app/models/translation_catalog.h"
#include "app/services/bible/bible_service.h"
#include "app/services/settings/app_settings.h"

namespace ostrel {

QStringList offeredTranslations(const BibleService &bible)
{
    QStringList offered;
    // The order of this list is the order in which the translations are offered.
    for (const QString &id : {translation::kHlv, translation::kBsb, translation::kWeb, translation::kKjv}) {
        if (bible.isAvailable(id))
            offered << id;
    }
    return offered;
}

QString shownTranslation(const QString &stored, const BibleService &bible)
{
    return bible.isAvailable(stored) ? stored : translation::kHlv;
}

QCoro::Task<> switchTranslation(AppSettings *settings, BibleService *bible, QString id)
{
    // The setting is stored first, and the Bible text switches only after that store has finished.
    auto store = settings->setBibleTranslation(id);
    co_await store;
    auto use = bible->useTranslation(id);
    co_await use;
}

} // namespace ostrel
