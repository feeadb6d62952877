/*
 * Builds the day, week and month keys of the usage ping by shifting a timestamp by a fixed eight
 * hours and reading the calendar of that shifted UTC time, so the device's zone plays no part.
 */
#include "app/services/usage/usage_keys.h"

namespace ostrel {

namespace {

constexpr qint64 kOffsetMillis = 8 * 60 * 60 * 1000;

QString two(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString dateKey(const QDate &date)
{
    return QString::number(date.year()) + u'-' + two(date.month()) + u'-' + two(date.day());
}

} // namespace

QDateTime usageLocal(const Timestamp &time)
{
    return QDateTime::fromMSecsSinceEpoch(time.millisSinceEpoch() + kOffsetMillis, Qt::UTC);
}

QString usageDayKey(const Timestamp &time)
{
    return dateKey(usageLocal(time).date());
}

QString usageWeekKey(const Timestamp &time)
{
    const QDate day = usageLocal(time).date();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Sunday steps back six days to its
    // Monday and a Monday stays put.
    return dateKey(day.addDays(1 - day.dayOfWeek()));
}

QString usageMonthKey(const Timestamp &time)
{
    const QDate day = usageLocal(time).date();
    return QString::number(day.year()) + u'-' + two(day.month());
}

} // namespace ostrel
