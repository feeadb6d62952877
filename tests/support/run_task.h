#pragma once

// Runs a task to its end on the event loop and returns its value or rethrows its error.
//
// A task that does not finish in time cannot be cancelled: its frame may still point into
// the test's locals. So a timeout fails the test and ends the test program at once rather
// than unwinding the stack under a live frame.

#include <QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

namespace ostrel::test {

namespace detail {
template <class T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};

template <class T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        outcome->value = co_await task;
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

struct Done {};

inline QCoro::Task<> driveVoid(QCoro::Task<> task, std::shared_ptr<Outcome<Done>> outcome)
{
    try {
        co_await task;
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}

// Fails the running test and ends the program (see above).
[[noreturn]] inline void abandonTimedOutTask(int timeoutMs)
{
    std::fprintf(stderr, "FAILED: a task did not finish within %d ms; ending the test program\n", timeoutMs);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

inline void spinUntil(const bool &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done) {
        if (timer.elapsed() > timeoutMs)
            abandonTimedOutTask(timeoutMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
}
} // namespace detail

template <class T>
T runTask(QCoro::Task<T> task, int timeoutMs = 10000)
{
    auto outcome = std::make_shared<detail::Outcome<T>>();
    detail::drive<T>(std::move(task), outcome);
    detail::spinUntil(outcome->done, timeoutMs);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

inline void runTask(QCoro::Task<> task, int timeoutMs = 10000)
{
    auto outcome = std::make_shared<detail::Outcome<detail::Done>>();
    detail::driveVoid(std::move(task), outcome);
    detail::spinUntil(outcome->done, timeoutMs);
    if (outcome->error)
        std::rethrow_exception(outcome->error);
}

// Lets pending work on the event loop run (timers due within the interval included).
void drainEvents(int milliseconds = 0);

// Runs the event loop until the condition holds or the time is up; gives the condition.
// For work outside the test's control: other processes, a bus, sockets.
template <class Condition>
bool waitUntil(Condition condition, int timeoutMs = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        drainEvents(10);
    return condition();
}

} // namespace ostrel::test
