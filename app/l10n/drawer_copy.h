#pragma once

// The side menu's own titles in the three UI languages (Korean for ko, Norvan for nw,
// English otherwise); its other texts are the shared AppCopy's. My page names the same pages
// with the same words.

#include "app/l10n/ui_language.h"

#include <QString>

namespace ostrel {

struct DrawerTexts;

class DrawerCopy {
public:
    explicit DrawerCopy(UiLanguage language) : m_language(language) {}

    QString dailyVerse() const;
    QString copyright() const;
    QString privacyPolicy() const;
    QString support() const;

private:
    const DrawerTexts &texts() const;

    UiLanguage m_language;
};

} // namespace ostrel
