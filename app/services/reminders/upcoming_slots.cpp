#include "app/services/reminders/upcoming_slots.h"

#include "app/services/reminders/reminder_zone.h"

#include <algorithm>

namespace ostrel {

namespace {
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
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
        QDateTime first = zonedWallTime(zone, today, time.hour, time.minute);
        if (first.toMSecsSinceEpoch() * kMicrosPerMs <= nowMicros)
            first = zonedWallTime(zone, today.addDays(1), time.hour, time.minute);
        for (int day = 0; day < kReminderDays; ++day)
            out.append(QDateTime::fromMSecsSinceEpoch(first.toMSecsSinceEpoch() + day * kDayMs, zone));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const QDateTime &a, const QDateTime &b) { return a.toMSecsSinceEpoch() < b.toMSecsSinceEpoch(); });
    return out;
}

} // namespace ostrel
