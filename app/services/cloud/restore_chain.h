#pragma once

// Runs restores one after another in the order they were asked for. A restore joins the
// chain at once (in call order), waits for the one before it to end, however that ended,
// and lets the next one go when its turn is dropped.
//
//   RestoreChain::Turn turn = m_chain.join();
//   co_await turn.previousEnded();
//   ... // the restore; the next one starts once `turn` goes away

#include "app/core/completion.h"

namespace ostrel {

class RestoreChain {
public:
    class Turn {
    public:
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn() { m_ended.complete(true); }

        Completion<bool> previousEnded() const { return m_previous; }

    private:
        friend class RestoreChain;
        Turn(Completion<bool> previous, Completion<bool> ended) : m_previous(previous), m_ended(ended) {}
        Completion<bool> m_previous;
        Completion<bool> m_ended;
    };

    RestoreChain() { m_last.complete(true); }

    Turn join()
    {
        const Completion<bool> previous = m_last;
        m_last = Completion<bool>();
        return Turn(previous, m_last);
    }

private:
    Completion<bool> m_last; // the end of the last turn handed out
};

} // namespace ostrel
