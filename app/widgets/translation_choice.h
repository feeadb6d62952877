#pragma once

// The Bible translations that the side menu and My page offer, and the one they show as
// chosen. A translation whose text does not ship is not offered: choosing it would store an
// id whose text cannot load.

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace ostrel {

class AppSettings;
class BibleService;

// Of "hlv", "bsb", "web" and "kjv", in that order, those whose text ships with the app.
QStringList offeredTranslations(const BibleService &bible);
// The stored translation when its text ships, else the primary one: what start-up opens.
QString shownTranslation(const QString &stored, const BibleService &bible);
// Stores the choice, then switches the Bible text to it (the same translation reloads nothing).
QCoro::Task<> switchTranslation(AppSettings *settings, BibleService *bible, QString id);

} // namespace ostrel
