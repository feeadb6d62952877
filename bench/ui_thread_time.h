#pragma once

// How long the UI thread works while a task runs to its end: the wall time minus the time
// its event loop spent blocked, waiting for something to do (a write on another thread,
// say). This is the time a change takes away from drawing and input.

#include "bench/bench_support.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>

namespace ostrel::bench {

namespace detail {
template <class T>
QCoro::Task<> finishThenQuit(QCoro::Task<T> task, bool *done, QEventLoop *loop)
{
    co_await task;
    *done = true;
    loop->quit();
}
} // namespace detail

struct TaskTimes {
    double uiMs = 0;   // the UI thread working
    double wallMs = 0; // start to end, waits included
};

class UiThreadTime {
public:
    UiThreadTime()
    {
        auto *dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &m_context,
                         [this] { m_blockedAt = m_clock.nsecsElapsed(); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &m_context, [this] {
            if (m_blockedAt >= 0)
                m_blockedNs += m_clock.nsecsElapsed() - m_blockedAt;
            m_blockedAt = -1;
        });
        m_clock.start();
    }

    // `start` makes the task: its first steps, before it suspends, are timed too.
    template <class Start>
    TaskTimes measure(Start start)
    {
        const qint64 begin = m_clock.nsecsElapsed();
        const qint64 blockedBefore = m_blockedNs;
        m_blockedAt = -1;
        // A loop that really blocks while it waits (the tests' runner polls).
        QEventLoop loop;
        bool done = false;
        detail::finishThenQuit(start(), &done, &loop);
        if (!done)
            loop.exec();
        const qint64 wall = m_clock.nsecsElapsed() - begin;
        return {(wall - (m_blockedNs - blockedBefore)) / 1e6, wall / 1e6};
    }

private:
    QObject m_context;
    QElapsedTimer m_clock;
    qint64 m_blockedAt = -1;
    qint64 m_blockedNs = 0;
};

} // namespace ostrel::bench
