/*
 * Provides the wall-time clock with its QTimer-based timers, and the slot that holds the installed
 * clock. Clock::instance returns the installed clock, or a function-local SystemClock when none is
 * installed. setInstance swaps the pointer. sleepFor works on any Clock through its own
 * createTimer.
 */
#include "app/core/clock.h"

#include <QCoroSignal>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace ostrel {

namespace {

class SystemClockTimer final : public ClockTimer {
public:
    explicit SystemClockTimer(QObject *parent) : ClockTimer(parent)
    {
        // The QTimer always repeats, and single-shot is emulated by stopping it before emitting,
        // so a handler that calls start again re-arms it.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (isSingleShot())
                m_timer.stop();
            emit timeout();
        });
    }

    void start(std::chrono::milliseconds interval) override
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(interval);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

SystemClock &systemClock()
{
    static SystemClock clock;
    return clock;
}

Clock *&installed()
{
    static Clock *clock = nullptr;
    return clock;
}

} // namespace

qint64 SystemClock::nowMicros() const
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

ClockTimer *SystemClock::createTimer(QObject *parent)
{
    return new SystemClockTimer(parent);
}

Clock &Clock::instance()
{
    Clock *clock = installed();
    return clock ? *clock : systemClock();
}

Clock *Clock::setInstance(Clock *clock)
{
    Clock *previous = installed();
    installed() = clock;
    // With nothing installed the system clock is returned instead of nullptr, and passing it back
    // to setInstance keeps the same behaviour.
    return previous ? previous : &systemClock();
}

QCoro::Task<> Clock::sleepFor(std::chrono::milliseconds interval)
{
    // The timer belongs to no parent: it lives exactly as long as this wait.
    std::unique_ptr<ClockTimer> timer(createTimer(nullptr));
    timer->setSingleShot(true);
    timer->start(interval);
    // The unique_ptr deletes the timer when the wait ends or the coroutine frame is destroyed.
    co_await qCoro(timer.get(), &ClockTimer::timeout);
}

} // namespace ostrel
