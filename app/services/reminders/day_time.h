#pragma once

// A time of day for a reminder, and its stored text: hour ":" minute without leading zeros
// (7:30, 19:5, 0:0).

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace ostrel {

struct DayTime {
    int hour = 0;   // 0-23
    int minute = 0; // 0-59

    bool isValid() const { return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59; }

    // "8:5" -> 8:05; none unless two whole numbers joined by ":" and within the day.
    static std::optional<DayTime> parse(const QString &text);
    QString toStoredText() const;

    bool operator==(const DayTime &) const = default;
};

inline size_t qHash(const DayTime &time, size_t seed = 0)
{
    return qHashMulti(seed, time.hour, time.minute);
}

} // namespace ostrel
