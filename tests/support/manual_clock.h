#pragma once

// A clock that stands still until the test moves it. advance() walks time forward to each
// due timer in order, fires it, and runs what it started (posted events included), so work
// chained on timers behaves as it would over real time.
//
//   ManualClock clock;                 // installed for the lifetime of this object
//   clock.setNow(Timestamp::parse("2024-05-01T12:30:00.5"));
//   service.start();
//   clock.advance(std::chrono::seconds(300));

#include "app/core/clock.h"

#include <QList>
#include <QPointer>

#include <chrono>

namespace ostrel::test {

class ManualClock : public Clock {
public:
    // Starts at 2024-01-01T00:00:00Z and installs itself as Clock::instance().
    ManualClock();
    ~ManualClock() override;

    qint64 nowMicros() const override { return m_now; }
    ClockTimer *createTimer(QObject *parent) override;

    // Jumps to the time without firing anything (a change of the system time).
    void setNow(Timestamp time) { m_now = time.microsSinceEpoch(); }
    void setNowMicros(qint64 micros) { m_now = micros; }
    // Moves time forward, firing every timer that falls due on the way, in order.
    void advance(std::chrono::microseconds interval);
    // Timers now active.
    int activeTimerCount() const;

private:
    friend class ManualClockTimer;
    QList<QPointer<ClockTimer>> m_timers;
    qint64 m_now;
    Clock *m_previous;
};

} // namespace ostrel::test
