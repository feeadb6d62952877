#pragma once

// The languages and translations a user is offered, their labels, and the administrator test
// that widens the offer.

#include "app/l10n/ui_language.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

namespace translation {
inline const QString kHlv = QStringLiteral("hlv"); // the primary translation
inline const QString kBsb = QStringLiteral("bsb");
inline const QString kWeb = QStringLiteral("web");
inline const QString kKjv = QStringLiteral("kjv");
inline const QString kKrv = QStringLiteral("krv"); // comparison chip for the administrator; no text shipped
} // namespace translation

// [en, nw], plus ko at the end for the administrator.
QList<UiLanguage> settingsLanguages(bool isAdmin);
// The name of `language` as shown in a `uiLanguage` interface.
QString languageName(UiLanguage language, UiLanguage uiLanguage);

// The id itself when it names a shipped translation (exact match), else "hlv".
QString normalizeTranslation(const QString &id);
// "hlv", "bsb", "web", "kjv", plus "krv" at the end for the administrator.
QStringList readerTranslationChips(bool isAdmin);
// Short label, the same in every UI language; an unknown id is shown upper-cased.
QString chipLabel(const QString &id);
// Full name, the same in every UI language; every id but the English ones names the primary.
QString translationName(const QString &id);

// True only for a verified address that, trimmed and lower-cased, equals the build's
// administrator address. An empty administrator address never matches.
bool tokenSaysAdmin(const std::optional<QString> &email, bool emailVerified);
bool tokenSaysAdmin(const std::optional<QString> &email, bool emailVerified, const QString &adminEmail);

} // namespace ostrel
