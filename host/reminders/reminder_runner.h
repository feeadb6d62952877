#pragma once

// Shows the reminders of the app's schedule file when they fall due, and hands a clicked one
// to Ostrel. One runner per user holds the schedule's lock. A slot a little late (the
// computer was busy or asleep) is still shown; one later than kLateWindow is dropped; none is
// ever shown twice, also across restarts. With nothing ahead and nothing open it lets go of
// the lock and asks to end.

#include "app/platform/notifications/reminder_schedule.h"
#include "host/reminders/shown_mark.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>

#include <chrono>
#include <optional>

namespace ostrel {

class ClockTimer;
class FreedesktopNotifications;

class ReminderRunner : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes kLateWindow{10};
    // The longest wait between two looks at the clock, so a changed system time or a wake
    // from sleep is noticed soon.
    static constexpr std::chrono::seconds kRecheckInterval{60};

    struct Options {
        QString scheduleFile;
        QString appProgram; // started with the payload when no app takes a click
        QDBusConnection bus;
    };

    explicit ReminderRunner(Options options, QObject *parent = nullptr);
    ~ReminderRunner() override;

    // Takes the schedule's lock, waiting a little for a runner that is ending; false when
    // another runner holds it.
    bool acquire();
    void start();

signals:
    void finished();

private:
    enum class Reason { timer, fileChanged };
    void requestCheck(Reason reason);
    QCoro::Task<> check(Reason reason);
    // Shows the due slots (drops those too late) and moves the mark past them.
    QCoro::Task<> showDue(ReminderSchedule schedule);
    void armTimer(const std::optional<ReminderSchedule> &schedule);
    bool nothingLeft(const std::optional<ReminderSchedule> &schedule) const;
    std::optional<ReminderSchedule> readSchedule();
    void watchSchedule();

    Options m_options;
    QLockFile m_lock;
    ShownMark m_mark;
    FreedesktopNotifications *m_notifications;
    ClockTimer *m_timer;
    QFileSystemWatcher m_watcher;
    QString m_socketPath; // from the latest schedule read
    bool m_checking = false;
    std::optional<Reason> m_pendingCheck;
};

} // namespace ostrel
