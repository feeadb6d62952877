#include "app/core/completion.h"
#include "tests/support/run_task.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {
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
