#include "app/core/pending_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

namespace ostrel {

void finishPendingWork()
{
    if (!QCoreApplication::instance())
        return;
    // Each round runs what was queued before it: a write's answer, the waiter it resumes, the
    // next write that waiter starts. Chains are short; the bound only keeps a run that keeps
    // making work (a repeating timer) from holding the end up.
    constexpr int kRounds = 32;
    for (int round = 0; round < kRounds; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace ostrel
