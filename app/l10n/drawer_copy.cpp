#include "app/l10n/drawer_copy.h"

namespace ostrel {

namespace {

struct Texts {
    const char *dailyVerse;
    const char *copyright;
    const char *privacyPolicy;
    const char *support;
};

const Texts kEnglish{"Daily verse", "Copyright", "Privacy policy", "Support"};
const Texts kNorvan{"Өдрийн үг", "Зохиогчийн эрх", "Нууцлалын бодлого", "Тусламж"};
const Texts kKorean{"오늘의 구절", "저작권", "개인정보 처리방침", "지원"};

const Texts &texts(UiLanguage language)
{
    switch (language) {
    case UiLanguage::nw:
        return kNorvan;
    case UiLanguage::ko:
        return kKorean;
    default:
        return kEnglish;
    }
}

} // namespace

QString DrawerCopy::dailyVerse() const
{
    return QString::fromUtf8(texts(m_language).dailyVerse);
}

QString DrawerCopy::copyright() const
{
    return QString::fromUtf8(texts(m_language).copyright);
}

QString DrawerCopy::privacyPolicy() const
{
    return QString::fromUtf8(texts(m_language).privacyPolicy);
}

QString DrawerCopy::support() const
{
    return QString::fromUtf8(texts(m_language).support);
}

} // namespace ostrel
