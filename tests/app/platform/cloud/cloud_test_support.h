#pragma once

// Helpers of the cloud client tests: the failure of a task, and a task left running while
// the test moves a manual clock.

#include "app/platform/cloud/cloud_error.h"
#include "tests/support/run_task.h"

#include <QCoroTask>

#include <optional>

namespace ostrel::test {

// Runs the task to its end; the cloud error it failed with, or none.
template <class T>
std::optional<CloudError> failureOf(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const CloudError &e) {
        return e;
    }
    return std::nullopt;
}

// Records how a task ended that the test does not wait for.
struct Outcome {
    bool done = false;
    std::optional<CloudError> error;
};

template <class T>
QCoro::Task<> track(QCoro::Task<T> task, Outcome *outcome)
{
    try {
        co_await task;
    } catch (const CloudError &e) {
        outcome->error = e;
    }
    outcome->done = true;
}

} // namespace ostrel::test
