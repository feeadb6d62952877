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
    return QStringLiteral("Korean");
}

QString normalizeTranslation(const QString &id)
{
    using namespace translation;
    if (id == kHlv || id == kBsb || id == kWeb || id == kKjv)
        return id;
    return kHlv;
}

QStringList readerTranslationChips(bool isAdmin)
{
    using namespace translation;
    QStringList out{kHlv, kBsb, kWeb, kKjv};
    if (isAdmin)
        out.push_back(kKrv);
    return out;
}

QString chipLabel(const QString &id)
{
    if (id == translation::kKrv)
        return QStringLiteral(u"개역한글");
    return id.toUpper();
}

QString translationName(const QString &id)
{
    using namespace translation;
    if (id == kBsb)
        return QStringLiteral("Berean Standard Bible");
    if (id == kWeb)
        return QStringLiteral("World English Bible");
    if (id == kKjv)
        return QStringLiteral("King James Version");
    return QStringLiteral("Ostrel (HLV 2015)");
}

bool tokenSaysAdmin(const std::optional<QString> &email, bool emailVerified)
{
    return tokenSaysAdmin(email, emailVerified, QString::fromUtf8(build::adminEmail));
}

bool tokenSaysAdmin(const std::optional<QString> &email, bool emailVerified, const QString &adminEmail)
{
    const QString admin = adminEmail.trimmed().toLower();
    if (!emailVerified || !email || admin.isEmpty())
        return false;
    return email->trimmed().toLower() == admin;
}

} // namespace ostrel
