#pragma once

// The device's time-zone name, for reminders in the user's own time.

#include <QCoroTask>
#include <QString>

#include <functional>

namespace ostrel {

// Reads the zone name; may throw when the device cannot tell.
using TimeZoneProbe = std::function<QString()>;

// The system's IANA zone name.
QString systemTimeZoneName();

// The probe's answer; "UTC" when it is empty, and when the probe fails (logged as
// "Device time zone unavailable: " and the error). None given: the system's zone.
QCoro::Task<QString> deviceTimeZone(TimeZoneProbe probe = {});

} // namespace ostrel
