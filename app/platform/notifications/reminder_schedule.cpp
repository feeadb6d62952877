/*
 * Converts the reminder schedule to and from JSON, reads or writes it as a file, and names the
 * lock file beside it. Reading reports a missing file as none and turns an unreadable or malformed
 * file into NotificationError naming the path. Writing goes through an atomic, owner-only file
 * write.
 */
#include "app/platform/notifications/reminder_schedule.h"
#include "app/core/json.h"

#include "app/core/timestamp.h"
#include "app/platform/notifications/atomic_file.h"
#include "app/platform/notifications/notification_error.h"

#include <QFile>

namespace ostrel {

ReminderSchedule ReminderSchedule::fromJson(const Json &json)
{
    ReminderSchedule schedule;
    // A missing socket key yields an empty path rather than an error; every slot field is required
    // and throws StoredDataError when absent.
    schedule.socketPath = json::optString(json, "socket").value_or(QString());
    schedule.reminders = json::parseList<ReminderSlot>(json::reqArray(json, "slots"), "slots", [](const Json &item) {
        ReminderSlot slot;
        // Slot instants are stored as ISO 8601 text and kept in memory as milliseconds since the
        // epoch.
        slot.atMs = Timestamp::parse(json::reqString(item, "at")).millisSinceEpoch();
        slot.id = int(json::reqInt(item, "id"));
        slot.title = json::reqString(item, "title");
        slot.body = json::reqString(item, "body");
        slot.payload = json::reqString(item, "payload");
        return slot;
    });
    return schedule;
}

Json ReminderSchedule::toJson() const
{
    Json list = Json::array();
    for (const ReminderSlot &slot : reminders) {
        // Milliseconds are scaled by 1000 into microseconds for Timestamp, e.g. 1500 ms becomes
        // 1500000 µs.
        list.push_back(Json{{"at", ss(Timestamp::fromMicros(slot.atMs * 1000, true).toIso8601())},
                            {"id", slot.id},
                            {"title", ss(slot.title)},
                            {"body", ss(slot.body)},
                            {"payload", ss(slot.payload)}});
    }
    return Json{{"socket", ss(socketPath)}, {"slots", std::move(list)}};
}

std::optional<ReminderSchedule> readReminderSchedule(const QString &path)
{
    QFile file(path);
    // No file is not an error here: it is reported as no schedule.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw NotificationError(QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
    try {
        return ReminderSchedule::fromJson(json::requireObject(json::parse(file.readAll(), path), "schedule"));
    } catch (const StoredDataError &e) {
        throw NotificationError(QStringLiteral("Could not read %1: %2").arg(path, QString::fromUtf8(e.what())));
    }
}

void writeReminderSchedule(const QString &path, const ReminderSchedule &schedule)
{
    writeFileAtomically(path, json::dump(schedule.toJson()), FileAccess::ownerOnly);
}

QString reminderLockPath(const QString &scheduleFile)
{
    return scheduleFile + QStringLiteral(".lock");
}

} // namespace ostrel
