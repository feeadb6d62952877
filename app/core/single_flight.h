#pragma once

// Callers at once share one run: the first call starts the work, and every call made before
// it ends awaits the same outcome (its value, or its error rethrown in each caller). A call
// after the end starts a new run. Waiters resume on a later turn of the event loop
// (completion.h), never inside the work's own last step.
//
//   SingleFlight<QString> m_renewal;
//   QString token = co_await m_renewal.run([this] { return renewIdToken(); });

#include "app/core/async.h"
#include "app/core/completion.h"

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace ostrel {

template <class T>
class SingleFlight {
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    struct State {
        std::optional<Completion<std::shared_ptr<Outcome>>> running;
    };

public:
    SingleFlight() : m_state(std::make_shared<State>()) {}

    bool running() const { return m_state->running.has_value(); }

    // `start` is called only when no run is under way.
    QCoro::Task<T> run(std::function<QCoro::Task<T>()> start)
    {
        // Taken before the work starts: work that ends at once has already cleared the state.
        std::optional<Completion<std::shared_ptr<Outcome>>> running = m_state->running;
        if (!running) {
            running.emplace();
            m_state->running = *running;
            drive(start(), *running, m_state);
        }
        const Completion<std::shared_ptr<Outcome>> shared = *running;
        const std::shared_ptr<Outcome> outcome = co_await shared;
        if (outcome->error)
            std::rethrow_exception(outcome->error);
        // A copy for each caller: QCoro's co_return moves from an lvalue it is given, which
        // would leave the shared value empty for the callers after the first.
        T value = *outcome->value;
        co_return value;
    }

private:
    static QCoro::Task<> drive(QCoro::Task<T> work, Completion<std::shared_ptr<Outcome>> done,
                               std::shared_ptr<State> state)
    {
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace(co_await work);
        } catch (...) {
            outcome->error = std::current_exception();
        }
        state->running.reset();
        done.complete(outcome);
    }

    std::shared_ptr<State> m_state;
};

} // namespace ostrel
