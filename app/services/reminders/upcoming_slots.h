#pragma once

// The instants of a week of reminders.

#include "app/core/timestamp.h"
#include "app/services/reminders/day_time.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

namespace ostrel {

inline constexpr int kReminderDays = 7;

// For each valid time: its next occurrence in the zone strictly after now, then six more
// exactly 24 hours apart (so a change of offset within the week shifts the later wall
// times). All slots sorted by instant; equal instants keep the order of `times`.
QList<QDateTime> upcomingSlots(const QTimeZone &zone, Timestamp now, const QList<DayTime> &times);

} // namespace ostrel
