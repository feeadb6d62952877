#pragma once

// The UI languages a user is offered, their names, and the administrator test that widens
// the offer.

#include "app/l10n/ui_language.h"
#include "app/models/translation_catalog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

// [en, nw], plus ko at the end for the administrator.
QList<UiLanguage> settingsLanguages(bool isAdmin);
// The name of `language` as shown in a `uiLanguage` interface.
QString languageName(UiLanguage language, UiLanguage uiLanguage);

// True only for a verified address that, trimmed and lower-cased, equals the build's
// administrator address. An empty administrator address never matches.
bool tokenSaysAdmin(const std::optional<QString> &email, bool emailVerified);
bool tokenSaysAdmin(const std::optional<QString> &email, bool emailVerified, const QString &adminEmail);

} // namespace ostrel
