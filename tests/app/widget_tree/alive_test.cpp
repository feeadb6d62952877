/*
 * Checks guarded, which wraps a coroutine task so it still runs to the end while its result is
 * given only if the guarding QObject still exists. A value task yields an optional that is empty
 * when the object was deleted mid-wait; a void task yields whether the object is still there.
 * Completion acts as a promise the test completes by hand, and pending continuations run when
 * events are drained.
 */
#include "app/core/completion.h"
#include "app/widget_tree/alive.h"
#include "tests/support/run_task.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {
QCoro::Task<int> valueOf(Completion<int> completion)
{
    // Forwards the completion's value so it can be wrapped by guarded.
    co_return co_await completion;
}

QCoro::Task<> waitFor(Completion<int> completion)
{
    co_await completion;
}

// What a screen does: wait, then touch itself only when it is still there.
QCoro::Task<> screenLoad(QWidget *screen, Completion<int> completion, std::optional<int> *seen, bool *finished)
{
    // The task suspends here until the completion is completed; the screen may be deleted
    // meanwhile.
    const std::optional<int> value = co_await guarded(screen, valueOf(completion));
    *finished = true;
    if (!value)
        co_return;
    *seen = value;
    screen->setWindowTitle(QString::number(*value));
}
} // namespace

TEST(Alive, GuardedWaitAnswersNoneWhenTheWidgetWentAway)
{
    for (const bool deleteMidWait : {false, true}) {
        SCOPED_TRACE(deleteMidWait);
        auto *screen = new QWidget;
        Completion<int> completion;
        std::optional<int> seen;
        bool finished = false;
        // The task starts and runs up to its first suspension, then waits on the completion.
        screenLoad(screen, completion, &seen, &finished);
        if (deleteMidWait)
            delete screen;
        completion.complete(5);
        // Draining lets the resumed coroutine run to its end before the checks.
        test::drainEvents();
        EXPECT_TRUE(finished);
        EXPECT_EQ(seen.has_value(), !deleteMidWait);
        if (!deleteMidWait) {
            // Only in the case where the screen survived does it carry the value as its title.
            EXPECT_EQ(screen->windowTitle(), "5");
            delete screen;
        }
    }
}

TEST(Alive, GuardedVoidWaitTellsWhetherTheObjectIsThere)
{
    QObject kept;
    auto *gone = new QObject;
    Completion<int> completion;
    // Both tasks wait on the same completion, so one complete() releases both.
    auto keptTask = guarded(&kept, waitFor(completion));
    auto goneTask = guarded(gone, waitFor(completion));
    delete gone;
    completion.complete(1);
    EXPECT_TRUE(test::runTask(std::move(keptTask)));
    EXPECT_FALSE(test::runTask(std::move(goneTask)));
}
