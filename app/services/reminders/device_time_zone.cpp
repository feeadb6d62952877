/*
 * Reads the device's zone name through an optional probe, falling back to "UTC" when the probe
 * throws or answers empty.
 */
#include "app/services/reminders/device_time_zone.h"

#include "app/core/async.h"

#include <QTimeZone>

#include <exception>

namespace ostrel {

QString systemTimeZoneName()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

QCoro::Task<QString> deviceTimeZone(TimeZoneProbe probe)
{
    co_await nextTurn();
    QString name;
    try {
        name = probe ? probe() : systemTimeZoneName();
    } catch (...) {
        debugLog(QStringLiteral("Device time zone unavailable: ") + errorText(std::current_exception()));
        co_return QStringLiteral("UTC");
    }
    co_return name.isEmpty() ? QStringLiteral("UTC") : name;
}

} // namespace ostrel
