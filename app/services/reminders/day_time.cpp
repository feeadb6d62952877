/*
 * Parses and writes the stored hour:minute text of a reminder time.
 */
#include "app/services/reminders/day_time.h"

#include <QStringList>

namespace ostrel {

std::optional<DayTime> DayTime::parse(const QString &text)
{
    // "8:05:00" gives three parts and is refused.
    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const DayTime time{parts[0].toInt(&hourOk), parts[1].toInt(&minuteOk)};
    if (!hourOk || !minuteOk || !time.isValid())
        return std::nullopt;
    return time;
}

QString DayTime::toStoredText() const
{
    // No padding: 7:05 becomes "7:5", which parse reads back as 7:05.
    return QString::number(hour) + u':' + QString::number(minute);
}

} // namespace ostrel
