/*
 * Gives the account link texts in the chosen UI language; each one is built from UTF-16 literals.
 */
#include "app/widgets/account_link/account_link_texts.h"

namespace ostrel {

namespace {
QString pick(UiLanguage language, const char16_t *en, const char16_t *nw, const char16_t *ko)
{
    // Any value other than nw and ko, en included, falls through to the English text.
    switch (language) {
    case UiLanguage::nw:
        return QString::fromUtf16(nw);
    case UiLanguage::ko:
        return QString::fromUtf16(ko);
    case UiLanguage::en:
        break;
    }
    return QString::fromUtf16(en);
}
} // namespace

QString AccountLinkTexts::title(UiLanguage language)
{
    return pick(language, u"Keep your notes safe", u"Тэмдэглэлээ найдвартай хадгалаарай", u"노트를 안전하게 보관하세요");
}

QString AccountLinkTexts::notNow(UiLanguage language)
{
    return pick(language, u"Not now", u"Одоо биш", u"나중에");
}

} // namespace ostrel
