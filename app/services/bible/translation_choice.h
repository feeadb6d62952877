#pragma once

// Which Bible translation the app reads, and how a choice of it is made: the one place for
// these rules, followed by start-up, the side menu, My page and a reminder's verse.
//
// - Offered are "hlv", "bsb", "web" and "kjv", in that order, whose text ships and could be
//   read; a bundle that holds the primary slot's text (shipped_translations.h) is that text
//   again: it is not offered, and naming it means the primary.
// - The stored choice is read when it is offered, else the primary text; the stored id stays
//   as it is (a text that is not there never locks the app).
// - A choice is stored, then the Bible text switches to it, and open readers follow it.
// - Each text has one name, from its shipped data.
//
// The names and the duplicates are known once ShippedTranslations has been loaded for the
// Bible service's asset source (start-up does so); until then the catalogue's stand.

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

class AppSettings;
class BibleService;

// The translations offered for reading.
QStringList offeredTranslations(const BibleService &bible);
// The offered translation an id names (the primary for a bundle of the primary's text); none
// when it names none.
std::optional<QString> offeredTranslation(const QString &id, const BibleService &bible);
// The translation read for a stored choice: the offered one it names, else the primary.
QString readingTranslation(const QString &id, const BibleService &bible);
// The full name of an offered translation, from its shipped data ("World English Bible").
QString translationTitle(const QString &id, const BibleService &bible);

// Stores the choice (as readingTranslation names it), then switches the Bible text to it;
// the same translation reloads nothing, and open readers take it as their base. When its
// text cannot be read the primary text stands in: the answer is why.
QCoro::Task<std::optional<QString>> chooseTranslation(AppSettings *settings, BibleService *bible, QString id);
// At start: reads the shipped names, then switches to the stored choice's translation, or to
// the primary text when that cannot be read (the answer is why). Fails only when the primary
// text cannot be read.
QCoro::Task<std::optional<QString>> openStoredTranslation(const AppSettings *settings, BibleService *bible);

} // namespace ostrel
