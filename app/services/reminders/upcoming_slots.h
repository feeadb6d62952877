#pragma once

// The instants of a week of reminders.

#include "app/core/timestamp.h"
#include "app/services/reminders/day_time.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

namespace ostrel {

inline constexpr int kReminderDays = 7;

// For each valid time: its next occurrence in the zone strictly after now, then the same wall
// time on each of the six following days (so 07:30 stays 07:30 across a change to or from
// summer time; a day on which the time falls into a gap or is shown twice follows
// zonedWallTime; a day that lands on the instant of the day before, in a zone that skipped a
// whole day, is left out). All slots sorted by instant; equal instants keep the order of `times`.
QList<QDateTime> upcomingSlots(const QTimeZone &zone, Timestamp now, const QList<DayTime> &times);

} // namespace ostrel
