#pragma once

// The Bible translations the app knows: their ids, which are shipped, the reader's chips, and
// their labels and names (the same in every UI language).

#include <QString>
#include <QStringList>

namespace ostrel {

namespace translation {
inline const QString kHlv = QStringLiteral("hlv"); // the primary translation
inline const QString kBsb = QStringLiteral("bsb");
inline const QString kWeb = QStringLiteral("web");
inline const QString kKjv = QStringLiteral("kjv");
inline const QString kKrv = QStringLiteral("krv"); // comparison chip for the administrator; no text shipped
} // namespace translation

// The id itself when it names a shipped translation (exact match), else "hlv".
QString normalizeTranslation(const QString &id);
// "hlv", "bsb", "web", "kjv", plus "krv" at the end for the administrator.
QStringList readerTranslationChips(bool isAdmin);
// Short label, the same in every UI language; an unknown id is shown upper-cased.
QString chipLabel(const QString &id);
// Full name, the same in every UI language; every id but the English ones names the primary.
QString translationName(const QString &id);

} // namespace ostrel
