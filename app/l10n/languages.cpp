/*
 * Lists the UI languages offered in settings, names each language for a given interface language,
 * and decides from a sign-in token's address whether the user is the administrator.
 */
#include "app/l10n/languages.h"

#include "app/core/build_settings.h"

namespace ostrel {

QList<UiLanguage> settingsLanguages(bool isAdmin)
{
    QList<UiLanguage> out{UiLanguage::en, UiLanguage::nw};
    if (isAdmin)
        out.push_back(UiLanguage::ko);
    return out;
}

QString languageName(UiLanguage language, UiLanguage uiLanguage)
{
    // English and Norvan are always shown under their own names; only Korean's name depends on the
    // interface language.
    switch (language) {
    case UiLanguage::en:
        return QStringLiteral("English");
    case UiLanguage::nw:
        return QStringLiteral("Norvan");
    case UiLanguage::ko:
        break;
    }
    switch (uiLanguage) {
    case UiLanguage::nw:
        return QStringLiteral(u"Солонгос");
    case UiLanguage::ko:
        return QStringLiteral(u"한국어");
    case UiLanguage::en:
        break;
    }
    // Reached for an English interface and for any value outside the enum.
    return QStringLiteral("Korean");
}

bool tokenSaysAdmin(const std::optional<QString> &email, bool emailVerified)
{
    return tokenSaysAdmin(email, emailVerified, QString::fromUtf8(build::adminEmail));
}

bool tokenSaysAdmin(const std::optional<QString> &email, bool emailVerified, const QString &adminEmail)
{
    // Both sides are trimmed and lower-cased, so surrounding spaces and letter case never decide
    // the result.
    const QString admin = adminEmail.trimmed().toLower();
    // The empty-administrator check comes before the comparison so that an empty address can never
    // match an empty administrator setting.
    if (!emailVerified || !email || admin.isEmpty())
        return false;
    return email->trimmed().toLower() == admin;
}

} // namespace ostrel
