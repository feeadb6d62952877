#include "app/services/reminders/reminder_zone.h"

#include "app/core/build_settings.h"

#include <QTime>

namespace ostrel {

namespace {
constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

int offsetMsAt(const QTimeZone &zone, qint64 utcMs)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc())) * 1000;
}
} // namespace

QString reminderZoneName(UiLanguage language, bool customTimes, const QString &deviceZone)
{
    if (customTimes)
        return deviceZone;
    switch (language) {
    case UiLanguage::ko:
        return QStringLiteral("Asia/Seoul");
    case UiLanguage::nw:
        return QString::fromUtf8(build::homeTimeZone);
    case UiLanguage::en:
        break;
    }
    return deviceZone;
}

QTimeZone reminderZone(const QString &name)
{
    const QByteArray id = name.toUtf8();
    if (id.isEmpty() || !QTimeZone::isTimeZoneIdAvailable(id))
        return QTimeZone::utc();
    return QTimeZone(id);
}

QDateTime zonedWallTime(const QTimeZone &zone, QDate date, int hour, int minute)
{
    // The wall time read as if it were UTC, then shifted by the offset before or after a
    // possible change of offset around it; a reading is right when the zone agrees.
    const qint64 wallMs = QDateTime(date, QTime(hour, minute), QTimeZone::utc()).toMSecsSinceEpoch();
    const int offsetBefore = offsetMsAt(zone, wallMs - kDayMs);
    const int offsetAfter = offsetMsAt(zone, wallMs + kDayMs);
    const qint64 readBefore = wallMs - offsetBefore;
    const qint64 readAfter = wallMs - offsetAfter;
    const bool beforeHolds = offsetMsAt(zone, readBefore) == offsetBefore;
    const bool afterHolds = offsetMsAt(zone, readAfter) == offsetAfter;

    qint64 instant = readBefore; // a gap: the offset before it carries the time forward
    if (beforeHolds && afterHolds)
        instant = std::min(readBefore, readAfter);
    else if (afterHolds)
        instant = readAfter;
    return QDateTime::fromMSecsSinceEpoch(instant, zone);
}

} // namespace ostrel
