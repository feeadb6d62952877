#pragma once

// The time by which an operation of several requests must end, read on Clock::instance()
// so tests move it with a manual clock.
//
//   const Deadline deadline = Deadline::after(std::chrono::seconds(60));
//   while (morePages && !deadline.hasPassed()) ...

#include "app/core/clock.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace ostrel {

class Deadline {
public:
    static Deadline never() { return Deadline(std::numeric_limits<qint64>::max()); }
    static Deadline after(std::chrono::milliseconds interval)
    {
        return Deadline(Clock::instance().nowMicros() +
                        std::chrono::duration_cast<std::chrono::microseconds>(interval).count());
    }

    bool isNever() const { return m_atMicros == std::numeric_limits<qint64>::max(); }
    bool hasPassed() const { return !isNever() && Clock::instance().nowMicros() >= m_atMicros; }

    // What is left of the time, never below zero; `cap` when that is less (and for never).
    std::chrono::milliseconds remaining(std::chrono::milliseconds cap) const
    {
        if (isNever())
            return cap;
        const qint64 leftMicros = std::max<qint64>(0, m_atMicros - Clock::instance().nowMicros());
        // Round up, so a deadline 0.4 ms away is not taken as already passed.
        return std::min(cap, std::chrono::milliseconds((leftMicros + 999) / 1000));
    }

private:
    explicit Deadline(qint64 atMicros) : m_atMicros(atMicros) {}
    qint64 m_atMicros;
};

} // namespace ostrel
