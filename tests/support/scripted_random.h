#pragma once

// A random source for tests: answers from a list (the last value repeating), or from a rule
// of the bound; counts the draws.

#include "app/core/random_source.h"

#include <QList>

#include <functional>

namespace ostrel::test {

class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::function<int(int bound)> rule) : m_rule(std::move(rule)) {}
    explicit ScriptedRandom(QList<int> values)
        : m_rule([this, values](int) { return values.value(m_draws - 1, values.isEmpty() ? 0 : values.last()); })
    {
    }

    ScriptedRandom(const ScriptedRandom &) = delete;
    ScriptedRandom &operator=(const ScriptedRandom &) = delete;

    static ScriptedRandom lowest() { return ScriptedRandom([](int) { return 0; }); }
    static ScriptedRandom highest() { return ScriptedRandom([](int bound) { return bound - 1; }); }

    int below(int bound) override
    {
        ++m_draws;
        return m_rule(bound);
    }
    int draws() const { return m_draws; }

private:
    std::function<int(int)> m_rule;
    int m_draws = 0;
};

} // namespace ostrel::test
