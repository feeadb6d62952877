/*
 * Checks Completion<int>. Every waiter and callback sees the first completed value, and waiters
 * resume only on a later event-loop turn. A later complete() returns false and changes nothing. A
 * completion dropped before it completes releases what its callbacks captured.
 */
#include "app/core/completion.h"
#include "tests/support/run_task.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {
// The Completion is taken by value. Completing the test's object still resumes these waiters, so
// copies share one state.
QCoro::Task<> waitInto(Completion<int> completion, std::vector<int> *seen)
{
    seen->push_back(co_await completion);
}
} // namespace

TEST(Completion, WaitersResumeOnTheNextTurnWithTheFirstValue)
{
    Completion<int> completion;
    std::vector<int> seen;
    waitInto(completion, &seen);
    waitInto(completion, &seen);
    EXPECT_TRUE(completion.complete(7));
    EXPECT_TRUE(seen.empty()) << "resumed inside complete()";
    EXPECT_FALSE(completion.complete(8));
    test::drainEvents();
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));

    // Awaiting a completed value does not suspend.
    waitInto(completion, &seen);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 7);
}

TEST(Completion, CallbacksSeeTheFirstValueAndADroppedOneKeepsNothingAlive)
{
    std::vector<int> seen;
    auto held = std::make_shared<int>(0);
    {
        Completion<int> completion;
        completion.onComplete([&seen](int value) { seen.push_back(value); });
        completion.complete(7);
        completion.complete(8);
        completion.onComplete([&seen](int value) { seen.push_back(value + 1); }); // already complete: at once
        // The second callback runs at once and sees 7, the first value, plus one, giving 8.
        // complete(8) added nothing.
        EXPECT_EQ(seen, (std::vector<int>{7, 8}));

        Completion<int> dropped;
        dropped.onComplete([held](int) {});
        // The callback's copy of held raises the count from 1 to 2 while dropped is alive.
        EXPECT_EQ(held.use_count(), 2);
    }
    EXPECT_EQ(held.use_count(), 1) << "an unfinished completion that goes keeps its callback's captures";
}
