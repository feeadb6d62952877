#include "app/services/reminders/upcoming_slots.h"

#include "app/services/reminders/reminder_zone.h"

#include <algorithm>
#include <limits>

namespace ostrel {

namespace {
constexpr qint64 kMicrosPerMs = 1000;
} // namespace

QList<QDateTime> upcomingSlots(const QTimeZone &zone, Timestamp now, const QList<DayTime> &times)
{
    const qint64 nowMicros = now.microsSinceEpoch();
    const QDate today = QDateTime::fromMSecsSinceEpoch(now.millisSinceEpoch(), zone).date();
    QList<QDateTime> out;
    for (const DayTime &time : times) {
        if (!time.isValid())
            continue;
        QDate first = today;
        if (zonedWallTime(zone, first, time.hour, time.minute).toMSecsSinceEpoch() * kMicrosPerMs <= nowMicros)
            first = today.addDays(1);
        // Each day's own wall time: a change of offset within the week moves no reminder. A
        // day the zone skips (Samoa's 30 December 2011) lands on the next day's instant: that
        // reminder would show twice, so the day goes.
        qint64 previous = std::numeric_limits<qint64>::min();
        for (int day = 0; day < kReminderDays; ++day) {
            const QDateTime slot = zonedWallTime(zone, first.addDays(day), time.hour, time.minute);
            if (slot.toMSecsSinceEpoch() == previous)
                continue;
            previous = slot.toMSecsSinceEpoch();
            out.append(slot);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const QDateTime &a, const QDateTime &b) { return a.toMSecsSinceEpoch() < b.toMSecsSinceEpoch(); });
    return out;
}

} // namespace ostrel
