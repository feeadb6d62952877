#pragma once

// Which time zone the reminders follow, and how a wall time in it becomes an instant.

#include "app/l10n/ui_language.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace ostrel {

// The usual times follow the UI language: Korean uses Seoul, Norvan the build's home zone,
// English the device's zone. The user's own times always use the device's zone.
QString reminderZoneName(UiLanguage language, bool customTimes, const QString &deviceZone);

// The zone of an IANA name; an empty or unknown name gives UTC (never the system zone).
QTimeZone reminderZone(const QString &name);

// The instant at which the zone's clocks show the date and time. A time that the zone skips
// (a daylight-saving gap) moves forward by the gap, 02:30 -> 03:30; a time the zone shows
// twice gives the earlier instant.
QDateTime zonedWallTime(const QTimeZone &zone, QDate date, int hour, int minute);

} // namespace ostrel
