/*
 * Each call is recorded first, then suspends through wait, and only then acts on the programmed
 * answers, so failed calls still appear in calls. wait sleeps on a real Qt timer for a positive
 * time, not on the app's clock, and otherwise waits one turn.
 */
#include "tests/support/fake_notification_scheduler.h"

#include "app/core/async.h"
#include "app/platform/notifications/notification_error.h"

#include <QCoroTimer>

namespace ostrel::test {

QCoro::Task<> FakeNotificationScheduler::wait(int milliseconds) const
{
    if (milliseconds > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
    else
        co_await nextTurn();
}

QCoro::Task<bool> FakeNotificationScheduler::initialize(NotificationSettings s, TapHandler onTap)
{
    calls.append(QStringLiteral("initialize"));
    co_await wait();
    // On failure, settings and the tap handler from this call are not kept.
    if (!initError.isEmpty())
        throw NotificationError(initError);
    settings = std::move(s);
    m_onTap = std::move(onTap);
    co_return initAnswer;
}

QCoro::Task<std::optional<QString>> FakeNotificationScheduler::launchPayload()
{
    co_await wait();
    co_return launch;
}

QCoro::Task<> FakeNotificationScheduler::schedule(ScheduledNotification notification)
{
    calls.append(QStringLiteral("schedule %1").arg(notification.id));
    // The index is taken before the wait, so overlapping calls are numbered in call order.
    const int call = m_scheduleCalls++;
    co_await wait(scheduleDelayMs);
    // A failed call stores nothing in scheduled.
    if (call == failScheduleAt)
        throw NotificationError(QStringLiteral("the service is full"));
    scheduled.insert(notification.id, std::move(notification));
}

QCoro::Task<> FakeNotificationScheduler::cancelAll()
{
    calls.append(QStringLiteral("cancel"));
    co_await wait();
    if (failCancel)
        throw NotificationError(QStringLiteral("cancel refused"));
    scheduled.clear();
}

QCoro::Task<ReplaceOutcome> FakeNotificationScheduler::replaceAll(QList<ScheduledNotification> notifications)
{
    ++replaceCount;
    // The base implementation does the work; only the count is added here.
    auto replacing = NotificationScheduler::replaceAll(std::move(notifications));
    co_return co_await replacing;
}

void FakeNotificationScheduler::tap(const QString &payload) const
{
    // Before a successful initialize there is no handler, and a tap does nothing.
    if (m_onTap)
        m_onTap(payload);
}

} // namespace ostrel::test
