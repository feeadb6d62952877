#pragma once

// A source of random whole numbers, passed to code that draws (the daily verse) so tests can
// script the draws.

#include <QRandomGenerator>

namespace ostrel {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A whole number in [0, bound); bound is at least 1.
    virtual int below(int bound) = 0;
};

// Not a secure source: good enough for picking verses.
class SystemRandomSource : public RandomSource {
public:
    SystemRandomSource() : m_generator(QRandomGenerator::global()->generate()) {}
    int below(int bound) override { return int(m_generator.bounded(quint32(bound))); }

private:
    QRandomGenerator m_generator;
};

} // namespace ostrel
