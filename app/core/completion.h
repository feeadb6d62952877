#pragma once

// A value that arrives later, awaited by coroutines: the kit's sheets, dialogs and pages
// answer through one. complete() stores the value once; every coroutine waiting on it
// resumes on the event loop's next turn, never inside complete() itself, so the code that
// completes (a click handler, a widget being torn down) finishes first.
//
// This is the rule for every hand-written awaiter in the app: a waiter suspended on
// something that completes later resumes on a later turn of the event loop, never inside
// the call that completes it. Awaiting something already complete does not suspend.
//
// Code that is not a coroutine (a destructor) follows one with onComplete: its callback runs
// inside complete(), so it must do no more than note or pass on the value. A callback never
// called (the completion dropped unfinished) keeps nothing alive, where a suspended coroutine
// frame would stay behind for good.
//
//   Completion<int> answer;
//   ...                      co_await answer;   // in a coroutine: the value
//   answer.complete(42);     // elsewhere, later

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ostrel {

template <class T>
class Completion {
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
        std::vector<std::function<void(const T &)>> callbacks;
    };

public:
    Completion() : m_state(std::make_shared<State>()) {}

    bool isCompleted() const { return m_state->value.has_value(); }

    // Stores the value and schedules the waiting coroutines. Returns false, changing
    // nothing, when a value was already stored.
    bool complete(T value)
    {
        if (m_state->value)
            return false;
        m_state->value.emplace(std::move(value));
        std::vector<std::coroutine_handle<>> waiters = std::exchange(m_state->waiters, {});
        for (const std::function<void(const T &)> &callback : std::exchange(m_state->callbacks, {}))
            callback(*m_state->value);
        for (std::coroutine_handle<> waiter : waiters) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter]() { waiter.resume(); },
                Qt::QueuedConnection);
        }
        return true;
    }

    // Runs the callback with the value once it is stored: at once when it already is.
    void onComplete(std::function<void(const T &)> callback) const
    {
        if (m_state->value)
            callback(*m_state->value);
        else
            m_state->callbacks.push_back(std::move(callback));
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        T await_resume() const { return *state->value; }
    };

    Awaiter operator co_await() const noexcept { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
};

} // namespace ostrel
