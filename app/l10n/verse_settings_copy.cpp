/*
 * Serves the daily-verse settings page's texts for one language. The title is the side menu's
 * Daily verse entry, taken from DrawerCopy. The other texts come from the VerseSettingsTexts table
 * that texts() chooses among English, Norvan and Korean.
 */
#include "app/l10n/verse_settings_copy.h"

#include "app/l10n/app_texts.h"
#include "app/l10n/drawer_copy.h"

namespace ostrel {

const VerseSettingsTexts &VerseSettingsCopy::texts() const
{
    // The tables are passed to textsFor in the order English, Norvan, Korean.
    return textsFor(m_language, verseSettingsTextsEn, verseSettingsTextsNw, verseSettingsTextsKo);
}

// The page is named as the side menu names it.
QString VerseSettingsCopy::title() const { return DrawerCopy(m_language).dailyVerse(); }
// Each field is converted from UTF-8 on every call, and no QString is kept between calls.
QString VerseSettingsCopy::enabled() const { return QString::fromUtf8(texts().enabled); }
QString VerseSettingsCopy::enabledHelp() const { return QString::fromUtf8(texts().enabledHelp); }
QString VerseSettingsCopy::zoneHelp() const { return QString::fromUtf8(texts().zoneHelp); }
QString VerseSettingsCopy::times() const { return QString::fromUtf8(texts().times); }
QString VerseSettingsCopy::usualZone() const { return QString::fromUtf8(texts().usualZone); }
QString VerseSettingsCopy::customZone() const { return QString::fromUtf8(texts().customZone); }
QString VerseSettingsCopy::add() const { return QString::fromUtf8(texts().add); }
QString VerseSettingsCopy::useUsual() const { return QString::fromUtf8(texts().useUsual); }
QString VerseSettingsCopy::remove() const { return QString::fromUtf8(texts().remove); }
// Only the picker's title lives here; its Cancel and Done buttons take their words from the shared
// texts.
QString VerseSettingsCopy::pickTime() const { return QString::fromUtf8(texts().pickTime); }

} // namespace ostrel
