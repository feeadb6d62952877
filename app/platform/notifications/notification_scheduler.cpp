/*
 * Gives the base scheduler a default replaceAll made only of cancelAll and schedule, for services
 * that cannot swap every notification in one step.
 */
#include "app/platform/notifications/notification_scheduler.h"

#include "app/core/async.h"

#include <exception>

namespace ostrel {

QCoro::Task<ReplaceOutcome> NotificationScheduler::replaceAll(QList<ScheduledNotification> notifications)
{
    ReplaceOutcome outcome;
    try {
        // A failed cancel is recorded but does not stop the loop, so the new notifications are
        // still tried.
        co_await cancelAll();
    } catch (...) {
        outcome.cancelError = errorText(std::current_exception());
    }
    for (ScheduledNotification &notification : notifications) {
        try {
            co_await schedule(std::move(notification));
        } catch (...) {
            outcome.scheduleError = errorText(std::current_exception());
            // Stopping at the first failure keeps scheduled a count of a leading run: 3 means
            // items 0 to 2 went in and the rest did not.
            break;
        }
        ++outcome.scheduled;
    }
    co_return outcome;
}

} // namespace ostrel
