#pragma once

// Reminders on a freedesktop desktop, delivered also while the app is closed. The app writes
// the week's schedule to a file in its data folder and leaves the showing to the reminder
// program (ostrel-reminders): started here when reminders are scheduled, and at every login
// by an autostart entry that exists while reminders are scheduled. A tapped reminder comes
// back over a local socket while the app runs, or starts the app with its payload
// ("--notification-payload=...").

#include "app/platform/notifications/notification_scheduler.h"
#include "app/platform/notifications/reminder_schedule.h"

#include <QDBusConnection>
#include <QStringList>

#include <memory>
#include <optional>

namespace ostrel {

class FreedesktopNotifications;
class TapListener;

class DesktopNotificationScheduler : public NotificationScheduler {
public:
    // Where things are; every empty or absent field takes its default.
    struct Options {
        QString scheduleFile;    // "reminders.json" in the app's data folder
        QString autostartFolder; // the desktop's autostart folder
        QString reminderProgram; // "ostrel-reminders" beside the running program
        QString appProgram;      // the running program
        QString socketPath;      // in the user's runtime folder, named after the data folder
        std::optional<QStringList> arguments; // the process's arguments
        std::optional<QDBusConnection> bus;   // the session bus
    };

    explicit DesktopNotificationScheduler(Options options = {});
    ~DesktopNotificationScheduler() override;

    QCoro::Task<bool> initialize(NotificationSettings settings, TapHandler onTap) override;
    QCoro::Task<std::optional<QString>> launchPayload() override;
    QCoro::Task<> schedule(ScheduledNotification notification) override;
    QCoro::Task<> cancelAll() override;
    // The whole week in one write of the schedule file and at most one of the autostart entry.
    QCoro::Task<ReplaceOutcome> replaceAll(QList<ScheduledNotification> notifications) override;

    const Options &options() const { return m_options; }
    QString autostartEntryPath() const;
    // The reminder program's command line, as the autostart entry starts it.
    QStringList reminderCommand() const;
    // Files written so far (the schedule file and the autostart entry).
    int writeCount() const { return m_writes; }
    // Reminder programs started so far.
    int programStarts() const { return m_programStarts; }

private:
    void loadSlotsOnce();
    // Writes the reminders to the schedule file and keeps the autostart entry and the reminder
    // program in step with them (the entry and the program only while there are reminders).
    void store(QList<ReminderSlot> reminders);
    void requireReminderProgram() const;
    void startReminderProgram();

    Options m_options;
    NotificationSettings m_settings;
    TapHandler m_onTap;
    std::unique_ptr<FreedesktopNotifications> m_service;
    std::unique_ptr<TapListener> m_listener;
    std::optional<QList<ReminderSlot>> m_slots; // read from the file on first use
    bool m_startPending = true; // the reminder program is started with the first slot after a cancel
    int m_writes = 0;
    int m_programStarts = 0;
};

} // namespace ostrel
