#pragma once

// Shared bits of the benchmark programs: running a task to its end, and medians.

#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace ostrel::bench {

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
} // namespace detail

template <class T>
T run(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    detail::drive<T>(std::move(task), &value, &error, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void run(QCoro::Task<> task)
{
    std::exception_ptr error;
    bool done = false;
    detail::driveVoid(std::move(task), &error, &done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    if (error)
        std::rethrow_exception(error);
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace ostrel::bench
