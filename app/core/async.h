#pragma once

// Helpers for tasks on the UI thread's event loop.

#include "app/core/debug_log.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QString>

#include <chrono>
#include <exception>

namespace ostrel {

namespace detail {
template <class T>
QCoro::Task<> logFailure(QCoro::Task<T> task, QString prefix)
{
    try {
        co_await task;
    } catch (const std::exception &e) {
        debugLog(prefix + QString::fromUtf8(e.what()));
    } catch (...) {
        debugLog(prefix + QStringLiteral("unknown error"));
    }
}
} // namespace detail

// Runs a task without waiting for it. A failure would otherwise vanish inside the
// detached task, so it is written to the debug log as the prefix and the error's text.
template <class T>
void fireAndForget(QCoro::Task<T> task, QString prefix)
{
    detail::logFailure(std::move(task), std::move(prefix));
}

// Suspends until the event loop's next turn, so asynchronous operations really interleave.
inline QCoro::Task<> nextTurn()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

// The text of a caught exception, for messages and logs.
inline QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace ostrel
