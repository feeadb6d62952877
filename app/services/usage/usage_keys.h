#pragma once

// The periods the usage ping counts, all in the fixed zone UTC+8: the time converted to
// UTC plus 8 hours, whatever the device's zone or daylight saving.

#include "app/core/timestamp.h"

#include <QDateTime>
#include <QString>

namespace ostrel {

// The calendar date and time in UTC+8 (held as a UTC date-time).
QDateTime usageLocal(const Timestamp &time);
// "2026-03-07": the year in its plain digits, month and day in two.
QString usageDayKey(const Timestamp &time);
// The date of that week's Monday (weeks run Monday to Sunday).
QString usageWeekKey(const Timestamp &time);
// "2026-03".
QString usageMonthKey(const Timestamp &time);

} // namespace ostrel
