#pragma once

// The one source of "now" and of the timers whose timing matters (sync, usage counts,
// reminders). Code reads the time only through Clock::instance(); tests put a manual clock
// in its place and advance it, so a 300-second timer runs in no time.
//
//   const Timestamp t = Clock::instance().now();
//   ClockTimer *timer = Clock::instance().createTimer(this);   // owned by `this`
//   timer->setSingleShot(true);
//   connect(timer, &ClockTimer::timeout, this, [this] { push(); });
//   timer->start(std::chrono::seconds(2));
//   co_await Clock::instance().sleepFor(std::chrono::seconds(8));
//
// Timers fire on the UI thread's event loop, as QTimer does. A timer made by one clock
// keeps that clock even when another is installed later.

#include "app/core/timestamp.h"

#include <QCoroTask>
#include <QObject>

#include <chrono>

namespace ostrel {

class ClockTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // (Re)starts the timer: it fires `interval` from now, then every interval unless it is
    // single-shot. Starting an active timer restarts it.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    bool isSingleShot() const { return m_singleShot; }

signals:
    void timeout();

private:
    bool m_singleShot = false;
};

class Clock {
public:
    virtual ~Clock() = default;

    // Microseconds since the Unix epoch.
    virtual qint64 nowMicros() const = 0;
    // A timer driven by this clock, owned by `parent`.
    virtual ClockTimer *createTimer(QObject *parent) = 0;

    // Now as a local time, and as a UTC time.
    Timestamp now() const { return Timestamp::fromMicros(nowMicros(), false); }
    Timestamp nowUtc() const { return Timestamp::fromMicros(nowMicros(), true); }

    // Suspends for the interval as this clock counts it. Really suspends, even for 0.
    QCoro::Task<> sleepFor(std::chrono::milliseconds interval);

    // The clock every "now" in the app reads: the system clock unless a test set another.
    static Clock &instance();
    // Puts `clock` in place (nullptr: the system clock again) and returns the previous one.
    // The clock must outlive its use.
    static Clock *setInstance(Clock *clock);
};

// Wall time and QTimer.
class SystemClock : public Clock {
public:
    qint64 nowMicros() const override;
    ClockTimer *createTimer(QObject *parent) override;
};

} // namespace ostrel
