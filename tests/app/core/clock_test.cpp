/*
 * Checks the clock that ManualClock installs while it exists. Timestamps and UTC readings come
 * from it, and its timers fire only as advance() moves time, in deadline order, with a restart
 * pushing a deadline back. sleepFor resumes exactly at its end. Without a manual clock, even a
 * zero-length sleep waits for an event-loop turn.
 */
#include "app/core/clock.h"
#include "tests/support/manual_clock.h"
#include "tests/support/run_task.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace std::chrono_literals;

namespace {
QCoro::Task<> sleepThenMark(std::chrono::milliseconds interval, bool *woke)
{
    co_await Clock::instance().sleepFor(interval);
    *woke = true;
}
} // namespace

TEST(Clock, TimestampsReadTheInstalledClock)
{
    test::ManualClock clock;
    clock.setNow(Timestamp::parse(QStringLiteral("2024-05-01T09:30:00.123456Z")));
    EXPECT_EQ(Timestamp::now().microsSinceEpoch(), clock.nowMicros());
    EXPECT_FALSE(Timestamp::now().isUtc());
    EXPECT_TRUE(Clock::instance().nowUtc().isUtc());
}

TEST(Clock, ManualTimersFireInDueOrderAsTimeAdvances)
{
    test::ManualClock clock;
    QObject owner;
    QStringList fired;
    ClockTimer *debounce = clock.createTimer(&owner);
    debounce->setSingleShot(true);
    QObject::connect(debounce, &ClockTimer::timeout, &owner, [&] { fired << "debounce"; });
    ClockTimer *periodic = clock.createTimer(&owner);
    QObject::connect(periodic, &ClockTimer::timeout, &owner, [&] { fired << "periodic"; });

    periodic->start(300s);
    debounce->start(2s);
    clock.advance(1s);
    debounce->start(2s); // a restart pushes the deadline back
    clock.advance(1500ms);
    EXPECT_TRUE(fired.isEmpty());
    // debounce was restarted at 1s for 2s, so it is due at 3s. Time stood at 2.5s and this step
    // reaches 3.5s, so the timer fires once and, being single-shot, stops.
    clock.advance(1s);
    EXPECT_EQ(fired, QStringList{"debounce"});
    EXPECT_FALSE(debounce->isActive());

    clock.advance(600s);
    // periodic is due every 300s. Time moves from 3.5s to 603.5s, crossing 300s and 600s, so it
    // fires twice and stays active.
    EXPECT_EQ(fired, (QStringList{"debounce", "periodic", "periodic"}));
    EXPECT_TRUE(periodic->isActive());
}

TEST(Clock, SleepResumesOnlyWhenTheClockReachesTheEnd)
{
    test::ManualClock clock;
    bool woke = false;
    sleepThenMark(8s, &woke);
    // Lets the coroutine reach its sleep, so the timer exists before time moves.
    test::drainEvents(20);
    clock.advance(7999ms);
    EXPECT_FALSE(woke);
    clock.advance(1ms);
    EXPECT_TRUE(woke);
    // A finished sleep leaves no timer behind.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(Clock, SystemClockSleepsOnRealTime)
{
    bool woke = false;
    sleepThenMark(0ms, &woke);
    EXPECT_FALSE(woke) << "a zero sleep still suspends";
    test::drainEvents(20);
    EXPECT_TRUE(woke);
}
