#pragma once

// Runs a task to its end on the event loop and returns its value or rethrows its error.

#include <QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

namespace ostrel::test {

namespace detail {
template <class T>
QCoro::Task<> drive(QCoro::Task<T> task, std::optional<T> *value, std::exception_ptr *error, bool *done)
{
    try {
        *value = co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

inline QCoro::Task<> driveVoid(QCoro::Task<> task, std::exception_ptr *error, bool *done)
{
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
    *done = true;
}

inline void spinUntil(const bool &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done) {
        if (timer.elapsed() > timeoutMs)
            throw std::runtime_error("task did not finish in time");
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
}
} // namespace detail

template <class T>
T runTask(QCoro::Task<T> task, int timeoutMs = 10000)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    detail::drive<T>(std::move(task), &value, &error, &done);
    detail::spinUntil(done, timeoutMs);
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void runTask(QCoro::Task<> task, int timeoutMs = 10000)
{
    std::exception_ptr error;
    bool done = false;
    detail::driveVoid(std::move(task), &error, &done);
    detail::spinUntil(done, timeoutMs);
    if (error)
        std::rethrow_exception(error);
}

// Lets pending work on the event loop run (timers due within the interval included).
void drainEvents(int milliseconds = 0);

} // namespace ostrel::test
