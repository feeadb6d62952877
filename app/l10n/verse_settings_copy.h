#pragma once

// The daily-verse settings page's own texts in the three UI languages (app_texts.h).

#include "app/l10n/ui_language.h"

#include <QString>

namespace ostrel {

struct VerseSettingsTexts;

class VerseSettingsCopy {
public:
    explicit VerseSettingsCopy(UiLanguage language) : m_language(language) {}

    QString title() const; // the side menu's name for the page
    QString enabled() const;
    QString enabledHelp() const;
    QString zoneHelp() const;
    QString times() const;
    QString usualZone() const;
    QString customZone() const;
    QString add() const;
    QString useUsual() const;
    QString remove() const;
    // The time picker's title (its buttons use the shared Cancel and Done).
    QString pickTime() const;

private:
    const VerseSettingsTexts &texts() const;

    UiLanguage m_language;
};

} // namespace ostrel
