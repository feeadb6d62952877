/*
 * Lists the shipped translations and gives each id its chip label and full name.
 */
#include "app/models/translation_catalog.h"

namespace ostrel {

QString normalizeTranslation(const QString &id)
{
    using namespace translation;
    // The comparison is exact and case-sensitive, so "HLV", "krv" or an empty id all fall back to
    // "hlv".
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
    // Every id other than krv, known or not, is shown upper-cased, e.g. "bsb" as "BSB".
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

} // namespace ostrel
