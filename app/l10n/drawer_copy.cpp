/*
 * Holds the side menu's four titles as one UTF-8 table per language. drawerTexts picks the table
 * for a language, and each DrawerCopy accessor reads its field from that table and converts it to
 * a QString on every call.
 */
#include "app/l10n/drawer_copy.h"

namespace ostrel {

namespace {

struct DrawerTexts {
    const char *dailyVerse;
    const char *copyright;
    const char *privacyPolicy;
    const char *support;
};

const DrawerTexts kDrawerEnglish{"Daily verse", "Copyright", "Privacy policy", "Support"};
const DrawerTexts kDrawerNorvan{"Өдрийн үг", "Зохиогчийн эрх", "Нууцлалын бодлого", "Тусламж"};
const DrawerTexts kDrawerKorean{"오늘의 구절", "저작권", "개인정보 처리방침", "지원"};

const DrawerTexts &drawerTexts(UiLanguage language)
{
    // The choice is made fresh on each call from the stored language; no table is cached in the
    // object.
    switch (language) {
    case UiLanguage::nw:
        return kDrawerNorvan;
    case UiLanguage::ko:
        return kDrawerKorean;
    // Both en and any value outside the enum get English.
    default:
        return kDrawerEnglish;
    }
}

} // namespace

QString DrawerCopy::dailyVerse() const
{
    return QString::fromUtf8(drawerTexts(m_language).dailyVerse);
}

QString DrawerCopy::copyright() const
{
    return QString::fromUtf8(drawerTexts(m_language).copyright);
}

QString DrawerCopy::privacyPolicy() const
{
    return QString::fromUtf8(drawerTexts(m_language).privacyPolicy);
}

QString DrawerCopy::support() const
{
    return QString::fromUtf8(drawerTexts(m_language).support);
}

} // namespace ostrel
