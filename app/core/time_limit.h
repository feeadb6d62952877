#pragma once

// Waits for a task at most a given time, counted on Clock::instance(). When the time is up
// the waiter goes on with the error `timeoutError` makes, and the task is left to end on
// its own; its outcome is then dropped.
//
//   auto write = store.commit(batch);
//   co_await withinTimeLimit(std::move(write), std::chrono::seconds(8),
//                            [] { return std::make_exception_ptr(WaitingForNetwork()); });

#include "app/core/clock.h"
#include "app/core/completion.h"

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace ostrel {

namespace detail {

template <class T>
struct TimedOutcome {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    std::optional<Value> value;
    std::exception_ptr error;
};

template <class T>
QCoro::Task<> finishInto(QCoro::Task<T> task, Completion<std::shared_ptr<TimedOutcome<T>>> done)
{
    auto outcome = std::make_shared<TimedOutcome<T>>();
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome->value.emplace();
        } else {
            outcome->value.emplace(co_await task);
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    done.complete(outcome);
}

} // namespace detail

template <class T>
QCoro::Task<T> withinTimeLimit(QCoro::Task<T> task, std::chrono::milliseconds limit,
                               std::function<std::exception_ptr()> timeoutError)
{
    using Outcome = detail::TimedOutcome<T>;
    Completion<std::shared_ptr<Outcome>> done;
    // Started without waiting: it completes `done` whenever the task ends.
    detail::finishInto<T>(std::move(task), done);

    std::unique_ptr<ClockTimer> timer(Clock::instance().createTimer(nullptr));
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &ClockTimer::timeout, [done, timeoutError]() mutable {
        auto outcome = std::make_shared<Outcome>();
        outcome->error = timeoutError();
        done.complete(outcome);
    });
    timer->start(limit);

    const std::shared_ptr<Outcome> outcome = co_await done;
    timer->stop();
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*outcome->value);
}

} // namespace ostrel
