#pragma once

// The week of reminders the app hands to the reminder program (ostrel-reminders), as a JSON
// file in the app's data folder. The app writes it whole and atomically; the reminder
// program only reads it. Shared by both programs.
//
//   {"socket": "/run/user/1000/Ostrel.Ostrel.reminders",
//    "slots": [{"at": "2024-05-01T10:30:00.000Z", "id": 4100, "title": "Psalms 23:1",
//               "body": "...", "payload": "web|psa|23|1"}]}

#include "app/core/json_types.h"
#include "app/platform/notifications/reminder_payload.h"

#include <QList>
#include <QString>

#include <optional>

namespace ostrel {

struct ReminderSlot {
    qint64 atMs = 0; // the instant, milliseconds since the epoch
    int id = 0;
    QString title;
    QString body;
    QString payload;

    bool operator==(const ReminderSlot &) const = default;
};

struct ReminderSchedule {
    QString socketPath;        // where the running app takes taps
    QList<ReminderSlot> reminders; // in the order scheduled

    static ReminderSchedule fromJson(const Json &json); // throws StoredDataError
    Json toJson() const;

    bool operator==(const ReminderSchedule &) const = default;
};

// The schedule in the file; none when there is no file. Throws NotificationError when the
// file cannot be read or does not hold a schedule.
std::optional<ReminderSchedule> readReminderSchedule(const QString &path);
// Replaces the file at once (a reader sees the old or the new file, never a mix), readable by
// this user only (0600, in a folder closed to others); makes its folder when missing. Throws
// NotificationError.
void writeReminderSchedule(const QString &path, const ReminderSchedule &schedule);

// The lock file the running reminder program holds, beside its schedule.
QString reminderLockPath(const QString &scheduleFile);

} // namespace ostrel
