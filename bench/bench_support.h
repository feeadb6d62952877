#pragma once

// Shared bits of the benchmark programs: running a task to its end (the tests' runner),
// and medians.

#include "tests/support/run_task.h"

#include <algorithm>
#include <vector>

namespace ostrel::bench {

using ostrel::test::runTask;

template <class Task>
auto run(Task task)
{
    return runTask(std::move(task), 600000);
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace ostrel::bench
