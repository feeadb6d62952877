#pragma once

// How long the UI thread works while a task runs to its end: the task's first steps, then
// every event the UI thread delivers until the task ends (timers, posted calls, a write that
// runs on it). Time spent waiting for events (for a write on another thread, say) is left out.
// This is the time a change takes away from drawing and input.

#include "bench/bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <functional>

namespace ostrel::bench {

struct TaskTimes {
    double uiMs = 0;   // the UI thread working
    double wallMs = 0; // start to end, waits included
};

// The benchmark's application: it times every event it delivers on its own thread.
// TimedApplicationOf<QApplication> serves benchmarks that show widgets.
template <class Base>
class TimedApplicationOf : public Base {
public:
    using Base::Base;

    qint64 busyNs() const { return m_busyNs; }
    // The longest single event since the last reset: the longest the UI thread was held at once.
    qint64 longestEventNs() const { return m_longestNs; }
    void resetLongestEvent() { m_longestNs = 0; }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0 || QThread::currentThread() != this->thread())
            return deliver(receiver, event);
        QElapsedTimer timer;
        timer.start();
        const bool result = deliver(receiver, event);
        const qint64 spent = timer.nsecsElapsed();
        m_busyNs += spent;
        m_longestNs = std::max(m_longestNs, spent);
        return result;
    }

private:
    bool deliver(QObject *receiver, QEvent *event)
    {
        ++m_depth;
        const bool result = Base::notify(receiver, event);
        --m_depth;
        return result;
    }

    qint64 m_busyNs = 0;
    qint64 m_longestNs = 0;
    int m_depth = 0;
};

using TimedApplication = TimedApplicationOf<QCoreApplication>;

namespace detail {
template <class T>
QCoro::Task<> finishThenQuit(QCoro::Task<T> task, bool *done, QEventLoop *loop)
{
    co_await task;
    *done = true;
    loop->quit();
}
} // namespace detail

class UiThreadTime {
public:
    template <class Base>
    explicit UiThreadTime(const TimedApplicationOf<Base> &app) : m_busyNs([&app] { return app.busyNs(); })
    {
    }

    // `start` makes the task: its first steps, before it suspends, are timed too.
    template <class Start>
    TaskTimes measure(Start start)
    {
        QElapsedTimer wall;
        wall.start();
        const qint64 busyBefore = m_busyNs();
        QEventLoop loop;
        bool done = false;
        detail::finishThenQuit(start(), &done, &loop);
        const qint64 firstSteps = wall.nsecsElapsed();
        if (!done)
            loop.exec();
        const qint64 busy = firstSteps + m_busyNs() - busyBefore;
        return {busy / 1e6, wall.nsecsElapsed() / 1e6};
    }

private:
    std::function<qint64()> m_busyNs;
};

} // namespace ostrel::bench
