/*
 * Converts between UiLanguage values and their two-letter codes.
 */
#include "app/l10n/ui_language.h"

namespace ostrel {

std::optional<UiLanguage> uiLanguageFromName(const QString &name)
{
    // Matching is exact and case-sensitive, so "EN" or " en" yields no language.
    for (UiLanguage language : {UiLanguage::en, UiLanguage::nw, UiLanguage::ko}) {
        if (name == uiLanguageCode(language))
            return language;
    }
    return std::nullopt;
}

QString uiLanguageCode(UiLanguage language)
{
    switch (language) {
    case UiLanguage::nw:
        return QStringLiteral("nw");
    case UiLanguage::ko:
        return QStringLiteral("ko");
    case UiLanguage::en:
        break;
    }
    // Both en and any value outside the enum give "en".
    return QStringLiteral("en");
}

} // namespace ostrel
