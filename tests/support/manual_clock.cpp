/*
 * Provides fake timers for ManualClock. Each ManualClockTimer keeps its due time in the clock's
 * microseconds. advance() then keeps picking the earliest active timer due by the end time, moves
 * the clock to it, fires it and drains events. A timer started by a fired one is therefore seen in
 * the same pass.
 */
#include "tests/support/manual_clock.h"

#include "tests/support/run_task.h"

#include <QCoreApplication>

#include <limits>

namespace ostrel::test {

class ManualClockTimer final : public ClockTimer {
public:
    ManualClockTimer(ManualClock *clock, QObject *parent) : ClockTimer(parent), m_clock(clock) {}

    void start(std::chrono::milliseconds interval) override
    {
        // The interval is kept in microseconds to match m_now.
        m_interval = std::chrono::duration_cast<std::chrono::microseconds>(interval).count();
        m_due = m_clock->m_now + m_interval;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    qint64 due() const { return m_due; }
    void fire()
    {
        if (isSingleShot())
            m_active = false;
        else
            m_due += std::max<qint64>(m_interval, 1);
        emit timeout();
    }

private:
    ManualClock *m_clock;
    qint64 m_interval = 0;
    qint64 m_due = 0;
    bool m_active = false;
};

ManualClock::ManualClock()
    : m_now(Timestamp::parse(QStringLiteral("2024-01-01T00:00:00Z")).microsSinceEpoch())
    , m_previous(Clock::setInstance(this))
{
}

ManualClock::~ManualClock()
{
    Clock::setInstance(m_previous);
}

ClockTimer *ManualClock::createTimer(QObject *parent)
{
    auto *timer = new ManualClockTimer(this, parent);
    m_timers.append(timer);
    return timer;
}

int ManualClock::activeTimerCount() const
{
    int count = 0;
    for (const QPointer<ClockTimer> &timer : m_timers) {
        if (timer && timer->isActive())
            ++count;
    }
    return count;
}

void ManualClock::advance(std::chrono::microseconds interval)
{
    const qint64 end = m_now + interval.count();
    drainEvents();
    for (;;) {
        m_timers.removeIf([](const QPointer<ClockTimer> &t) { return t.isNull(); });
        ManualClockTimer *next = nullptr;
        qint64 due = std::numeric_limits<qint64>::max();
        for (const QPointer<ClockTimer> &t : m_timers) {
            // The cast holds because createTimer only ever adds ManualClockTimer objects.
            auto *timer = static_cast<ManualClockTimer *>(t.data());
            // With equal due times the strict comparison keeps the earlier-created timer, so ties
            // fire in creation order.
            if (timer->isActive() && timer->due() <= end && timer->due() < due) {
                next = timer;
                due = timer->due();
            }
        }
        if (!next)
            break;
        // A timer due before the current time fires without moving the clock backward.
        m_now = std::max(m_now, due);
        next->fire();
        drainEvents();
    }
    // The clock ends exactly at the end time even when no timer fell due.
    m_now = end;
    drainEvents();
}

} // namespace ostrel::test
