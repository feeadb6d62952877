#include "app/l10n/drawer_copy.h"

#include "app/l10n/app_texts.h"

namespace ostrel {

const DrawerTexts &DrawerCopy::texts() const
{
    return textsFor(m_language, drawerTextsEn, drawerTextsNw, drawerTextsKo);
}

QString DrawerCopy::dailyVerse() const { return QString::fromUtf8(texts().dailyVerse); }
QString DrawerCopy::copyright() const { return QString::fromUtf8(texts().copyright); }
QString DrawerCopy::privacyPolicy() const { return QString::fromUtf8(texts().privacyPolicy); }
QString DrawerCopy::support() const { return QString::fromUtf8(texts().support); }

} // namespace ostrel
