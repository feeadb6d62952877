#include "app/core/pending_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

namespace ostrel {

namespace {

// Counts what the event loop delivers, apart from the loop that runs it.
class EventCounter : public QObject {
public:
    explicit EventCounter(const QObject *ignored) : m_ignored(ignored) {}
    int count = 0;

    bool eventFilter(QObject *receiver, QEvent *) override
    {
        if (receiver != m_ignored)
            ++count;
        return false;
    }

private:
    const QObject *m_ignored;
};

} // namespace

void finishPendingWork()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Each round runs what was queued before it: a write's answer, the waiter it resumes, the
    // next write that waiter starts. It ends with the first round that delivers nothing;
    // timers not due yet are left. The bound only keeps a run that keeps making work (an
    // animation) from holding the end up.
    constexpr int kMaxRounds = 2000;
    QEventLoop loop;
    EventCounter counter(&loop);
    app->installEventFilter(&counter);
    for (int round = 0; round < kMaxRounds; ++round) {
        QThreadPool::globalInstance()->waitForDone();
        counter.count = 0;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (counter.count == 0 && QThreadPool::globalInstance()->activeThreadCount() == 0)
            break;
    }
    app->removeEventFilter(&counter);
}

} // namespace ostrel
