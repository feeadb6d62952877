#pragma once

// A point in time with microsecond precision, and whether it is a UTC or a local time.
// QDateTime keeps only milliseconds, so stored times never pass through it whole.
//
// Text form (ISO-8601): local times are written without a zone, UTC times with a trailing
// "Z"; seconds carry milliseconds, plus microseconds when these are not zero:
//   2024-05-01T09:30:00.123      2024-05-01T09:30:00.123456Z
// Parsing accepts any ISO-8601 date-time: a 'T' or a space between date and time, seconds
// and a fraction optional, and a zone "Z", "+HH:MM", "+HHMM" or "+HH" (a zoned text
// becomes a UTC time).

#include "app/core/stored_data_error.h"

#include <QString>

#include <compare>

class QDateTime;

namespace ostrel {

// A text that is not an ISO-8601 date-time; names the key when the reader gives it.
class TimestampFormatError : public StoredDataError {
public:
    explicit TimestampFormatError(const QString &text, const std::string &key = {});
};

class Timestamp {
public:
    // The Unix epoch as a local time.
    Timestamp() = default;

    // Now, read from Clock::instance().
    static Timestamp now();
    static Timestamp nowUtc();
    static Timestamp fromMicros(qint64 microsSinceEpoch, bool utc = false);
    static Timestamp fromDateTime(const QDateTime &dateTime);
    // Throws TimestampFormatError on text that is not an ISO-8601 date-time.
    static Timestamp parse(const QString &text);

    qint64 microsSinceEpoch() const { return m_micros; }
    qint64 millisSinceEpoch() const;
    bool isUtc() const { return m_utc; }

    Timestamp toUtc() const { return fromMicros(m_micros, true); }
    Timestamp toLocal() const { return fromMicros(m_micros, false); }
    Timestamp addMicros(qint64 micros) const { return fromMicros(m_micros + micros, m_utc); }

    QString toIso8601() const;
    QDateTime toDateTime() const;

    // Cloud timestamps: whole seconds since the epoch and the nanoseconds within them.
    qint64 cloudSeconds() const;
    int cloudNanos() const;
    static Timestamp fromCloud(qint64 seconds, int nanos);

    bool isBefore(const Timestamp &other) const { return m_micros < other.m_micros; }
    bool isAfter(const Timestamp &other) const { return m_micros > other.m_micros; }
    bool isAtSameMomentAs(const Timestamp &other) const { return m_micros == other.m_micros; }

    // Ordering is by instant; equality also requires the same flag, as for any value.
    std::strong_ordering operator<=>(const Timestamp &other) const { return m_micros <=> other.m_micros; }
    bool operator==(const Timestamp &other) const = default;

private:
    Timestamp(qint64 micros, bool utc) : m_micros(micros), m_utc(utc) {}

    qint64 m_micros = 0;
    bool m_utc = false;
};

} // namespace ostrel
