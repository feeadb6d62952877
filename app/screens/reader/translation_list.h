#pragma once

// Which translations a reader shows, base first, and how the translation panel changes that
// list. Plain rules: the reader keeps the list and reloads after each change.
//
// The base is the translation the Bible text service is switched to; only base-capable ids
// can be base. The list always starts with a base-capable id.

#include "app/models/translation_catalog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ostrel {

// The ids that can be base, when every one of them is shipped.
inline const QStringList kBaseCapableTranslations{translation::kHlv, translation::kBsb, translation::kWeb,
                                                  translation::kKjv};

// The list a reader opens with. Given a non-empty list: its first base-capable id ("hlv" when
// it has none), then every other id of the list in order. Otherwise the current translation
// alone when it is base-capable, else "hlv".
QStringList startingTranslations(const std::optional<QStringList> &given, const QString &current,
                                 const QStringList &baseCapable = kBaseCapableTranslations);

// The list with `id` as the new base: the old base leaves, the parallel ids stay in order.
// None when `id` is the base already (nothing changes, nothing reloads).
std::optional<QStringList> withBase(const QStringList &open, const QString &id);

// The list with `id` added at the end or taken out, the first base-capable id moved to the
// front. None when `id` is the last base-capable id open: it cannot be closed.
std::optional<QStringList> toggledTranslation(const QStringList &open, const QString &id,
                                              const QStringList &baseCapable = kBaseCapableTranslations);

// A translation's short label.
using TranslationLabel = std::function<QString(const QString &id)>;

// The translation button's text: the base's label, then "+" and each further label, joined by
// single spaces ("HLV +BSB +WEB").
QString translationButtonText(const QStringList &open, const TranslationLabel &label = chipLabel);

// The ids the panel offers: the reader's chips, without the base-capable ones whose text is not
// shipped. "krv" stays for the administrator: its column says the text is missing.
QStringList offeredTranslations(bool isAdmin, const QStringList &shipped);

} // namespace ostrel
