#pragma once

// One at a time, in the order asked: each caller joins the queue at once (in call order) and
// waits for its turn; the next caller goes when the turn before it ends or is dropped (a
// coroutine destroyed while it waits or runs gives its turn up). A waiter resumes on a later
// turn of the event loop, never inside the code that ended the turn before it (completion.h).
//
//   SerialQueue::Turn turn = m_queue.join();
//   co_await turn.ready();
//   ... // the work; the next caller goes once `turn` goes away

#include "app/core/completion.h"

#include <deque>
#include <memory>

namespace ostrel {

class SerialQueue {
    struct Slot {
        Completion<bool> go;
        bool ended = false;
    };
    struct State {
        std::deque<std::shared_ptr<Slot>> waiting;

        // Drops the ended turns at the head and lets the first one still waiting go.
        void advance()
        {
            while (!waiting.empty() && waiting.front()->ended)
                waiting.pop_front();
            if (!waiting.empty())
                waiting.front()->go.complete(true);
        }
    };

public:
    class Turn {
    public:
        Turn(Turn &&other) noexcept = default;
        Turn &operator=(Turn &&other) = delete;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn() { end(); }

        // Completes when every earlier turn has ended; at once when there is none.
        Completion<bool> ready() const { return m_slot->go; }

        // Ends this turn before the object goes away.
        void end()
        {
            if (!m_state || m_slot->ended)
                return;
            m_slot->ended = true;
            m_state->advance();
        }

    private:
        friend class SerialQueue;
        Turn(std::shared_ptr<State> state, std::shared_ptr<Slot> slot)
            : m_state(std::move(state)), m_slot(std::move(slot))
        {
        }
        std::shared_ptr<State> m_state;
        std::shared_ptr<Slot> m_slot;
    };

    SerialQueue() : m_state(std::make_shared<State>()) {}

    Turn join()
    {
        auto slot = std::make_shared<Slot>();
        m_state->waiting.push_back(slot);
        if (m_state->waiting.size() == 1)
            slot->go.complete(true);
        return Turn(m_state, std::move(slot));
    }

    // Whether a turn is under way or waiting.
    bool busy() const { return !m_state->waiting.empty(); }

private:
    std::shared_ptr<State> m_state;
};

} // namespace ostrel
