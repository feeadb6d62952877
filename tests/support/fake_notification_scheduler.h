#pragma once

// A notification service for tests: answers as programmed, records every call, and holds
// the scheduled notifications by id as the system would.
//
//   auto fake = std::make_shared<FakeNotificationScheduler>();
//   fake->initAnswer = false;          // the service refuses to start
//   fake->failScheduleAt = 3;          // the fourth schedule call fails
//   fake->tap("kjv|jhn|3|16");         // the user taps a notification

#include "app/platform/notifications/notification_scheduler.h"

#include <QMap>
#include <QStringList>

#include <optional>

namespace ostrel::test {

class FakeNotificationScheduler : public NotificationScheduler {
public:
    // How initialize answers; an error text makes it throw instead.
    bool initAnswer = true;
    QString initError;
    std::optional<QString> launch;
    int failScheduleAt = -1; // index of the schedule call that fails; -1: none fails
    bool failCancel = false;
    int scheduleDelayMs = 0; // a schedule call waits this long before it acts

    QCoro::Task<bool> initialize(NotificationSettings settings, TapHandler onTap) override;
    QCoro::Task<std::optional<QString>> launchPayload() override;
    QCoro::Task<> schedule(ScheduledNotification notification) override;
    QCoro::Task<> cancelAll() override;
    // Counted, then done as the service's one-at-a-time default (recorded as its calls).
    QCoro::Task<ReplaceOutcome> replaceAll(QList<ScheduledNotification> notifications) override;

    // Calls a tap handler given to initialize, as a tap on a notification would.
    void tap(const QString &payload) const;

    // "initialize", "cancel", "schedule 4100", ... in call order (failed calls included).
    QStringList calls;
    int initializeCount() const { return int(calls.count(QStringLiteral("initialize"))); }
    int replaceCount = 0;
    NotificationSettings settings;
    QMap<int, ScheduledNotification> scheduled;

private:
    QCoro::Task<> wait(int milliseconds = 0) const;

    TapHandler m_onTap;
    int m_scheduleCalls = 0;
};

} // namespace ostrel::test
