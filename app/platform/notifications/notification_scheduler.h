#pragma once

// The system's notification service as the reminders use it: prepared once with the app's
// names and a tap handler, then notifications scheduled for given instants by id, and all of
// them cancelled at once.

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

struct NotificationSettings {
    QString appName;     // shown as the sender
    QString appId;       // the app's identity towards the service
    QString activatorId; // what a tap starts, where the service needs one
};

struct ScheduledNotification {
    int id = 0;
    QString title;
    QString body;
    QString payload; // handed to the tap handler
    QDateTime at;    // the instant, in the zone it was chosen in
};

// What a replacement of every scheduled notification did.
struct ReplaceOutcome {
    QString cancelError;   // empty: the earlier notifications were cancelled
    QString scheduleError; // empty: every new one was scheduled
    int scheduled = 0;     // the new ones scheduled, from the first: those after stay unscheduled
};

class NotificationScheduler {
public:
    using TapHandler = std::function<void(const QString &payload)>;

    virtual ~NotificationScheduler() = default;

    // Prepares the service. True when it is ready, false when it refused; throws
    // NotificationError when it cannot be reached. Taps arrive at `onTap` from then on, on
    // the UI thread.
    virtual QCoro::Task<bool> initialize(NotificationSettings settings, TapHandler onTap) = 0;
    // The payload of the notification whose tap started the app, if one did.
    virtual QCoro::Task<std::optional<QString>> launchPayload() = 0;
    // Schedules the notification; one with the same id is replaced. Throws NotificationError.
    virtual QCoro::Task<> schedule(ScheduledNotification notification) = 0;
    // Cancels every scheduled notification. Throws NotificationError.
    virtual QCoro::Task<> cancelAll() = 0;
    // Replaces every scheduled notification by these, in their order. This one cancels all and
    // schedules one after another, stopping at the first failure; a service that can do it in
    // one step does so.
    virtual QCoro::Task<ReplaceOutcome> replaceAll(QList<ScheduledNotification> notifications);
};

} // namespace ostrel
