#include "app/core/timestamp.h"

#include "app/core/clock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>

namespace ostrel {

namespace {

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

// A tiny cursor over the text so the grammar reads top-down.
struct Cursor {
    const QString &text;
    qsizetype pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    QChar peek() const { return atEnd() ? QChar() : text.at(pos); }
    bool take(QChar c)
    {
        if (peek() == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // Exactly n ASCII digits.
    bool digits(int n, int &out)
    {
        if (pos + n > text.size())
            return false;
        int v = 0;
        for (int i = 0; i < n; ++i) {
            const QChar c = text.at(pos + i);
            if (c < u'0' || c > u'9')
                return false;
            v = v * 10 + (c.unicode() - u'0');
        }
        pos += n;
        out = v;
        return true;
    }
};

QDateTime localWallTime(const QDate &day, int secondsOfDay)
{
    return QDateTime(day, QTime(secondsOfDay / 3600, secondsOfDay % 3600 / 60, secondsOfDay % 60), Qt::LocalTime);
}

// The instant of a whole-second local wall time, as the system's zone rules give it (for a
// time the zone skips, the instant Qt places it at).
qint64 systemLocalSeconds(const QDate &day, int secondsOfDay)
{
    return floorDiv(localWallTime(day, secondsOfDay).toMSecsSinceEpoch(), 1000);
}

// The system's conversion of a local time checks the zone file again on every call, which
// was over a third of the cost of reading a large profile. A day whose first and last seconds
// are a whole day apart keeps one offset throughout (zones change theirs at most once a day):
// it is asked of the system once, per thread and zone setting. Days that change offset are
// converted second by second.
class LocalDayOffsets {
public:
    qint64 instantOf(const QDate &day, int secondsOfDay)
    {
        const char *zone = std::getenv("TZ");
        if (m_zoneSet != (zone != nullptr) || (zone && m_zone != zone)) {
            m_zoneSet = zone != nullptr;
            m_zone = zone ? zone : "";
            m_offsets.clear();
        }
        const qint64 julian = day.toJulianDay();
        auto found = m_offsets.find(julian);
        if (found == m_offsets.end()) {
            if (m_offsets.size() >= kMaxDays)
                m_offsets.clear();
            found = m_offsets.emplace(julian, uniformOffset(day)).first;
        }
        if (!found->second)
            return systemLocalSeconds(day, secondsOfDay);
        return wallSeconds(julian, secondsOfDay) - *found->second;
    }

private:
    static constexpr std::size_t kMaxDays = 4096;
    static constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01

    static qint64 wallSeconds(qint64 julianDay, int secondsOfDay)
    {
        return (julianDay - kEpochJulianDay) * 86400 + secondsOfDay;
    }

    // The day's offset from UTC in seconds, when it holds from its first second to its last.
    static std::optional<qint64> uniformOffset(const QDate &day)
    {
        const QDateTime first = localWallTime(day, 0);
        const QDateTime last = localWallTime(day, 86399);
        if (!first.isValid() || !last.isValid())
            return std::nullopt;
        const qint64 firstSeconds = floorDiv(first.toMSecsSinceEpoch(), 1000);
        if (floorDiv(last.toMSecsSinceEpoch(), 1000) - firstSeconds != 86399)
            return std::nullopt;
        return wallSeconds(day.toJulianDay(), 0) - firstSeconds;
    }

    bool m_zoneSet = false;
    std::string m_zone;
    std::unordered_map<qint64, std::optional<qint64>> m_offsets;
};

} // namespace

TimestampFormatError::TimestampFormatError(const QString &text, const std::string &key)
    : StoredDataError(key, key.empty() ? ("Invalid date format: " + text).toStdString()
                                       : "Invalid date format in \"" + key + "\": " + text.toStdString())
{
}

Timestamp Timestamp::now()
{
    return Timestamp(Clock::instance().nowMicros(), false);
}

Timestamp Timestamp::nowUtc()
{
    return now().toUtc();
}

Timestamp Timestamp::fromMicros(qint64 microsSinceEpoch, bool utc)
{
    return Timestamp(microsSinceEpoch, utc);
}

Timestamp Timestamp::fromDateTime(const QDateTime &dateTime)
{
    return Timestamp(dateTime.toMSecsSinceEpoch() * 1000, dateTime.timeSpec() == Qt::UTC);
}

qint64 Timestamp::millisSinceEpoch() const
{
    return floorDiv(m_micros, 1000);
}

QDateTime Timestamp::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(millisSinceEpoch(), m_utc ? Qt::UTC : Qt::LocalTime);
}

Timestamp Timestamp::parse(const QString &text)
{
    Cursor c{text};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    qint64 fractionMicros = 0;

    // Years outside 0..9999 carry a sign and six digits.
    const bool negativeYear = c.take(u'-');
    const bool signedYear = negativeYear || c.take(u'+');
    if (!c.digits(signedYear ? 6 : 4, year))
        throw TimestampFormatError(text);
    if (negativeYear)
        year = -year;
    const bool dashed = c.take(u'-');
    if (!c.digits(2, month))
        throw TimestampFormatError(text);
    if (dashed && !c.take(u'-'))
        throw TimestampFormatError(text);
    if (!c.digits(2, day))
        throw TimestampFormatError(text);

    bool hasZone = false;
    qint64 offsetSeconds = 0;
    if (!c.atEnd()) {
        if (!c.take(u'T') && !c.take(u't') && !c.take(u' '))
            throw TimestampFormatError(text);
        if (!c.digits(2, hour))
            throw TimestampFormatError(text);
        const bool colons = c.take(u':');
        if (!c.digits(2, minute))
            throw TimestampFormatError(text);
        if ((colons && c.take(u':')) || (!colons && c.peek().isDigit())) {
            if (!c.digits(2, second))
                throw TimestampFormatError(text);
            if (c.take(u'.') || c.take(u',')) {
                int count = 0;
                qint64 micros = 0;
                while (c.peek().isDigit() && c.peek().unicode() < 128) {
                    if (count < 6)
                        micros = micros * 10 + (c.peek().unicode() - u'0');
                    ++count;
                    ++c.pos;
                }
                if (count == 0)
                    throw TimestampFormatError(text);
                for (int i = count; i < 6; ++i)
                    micros *= 10;
                fractionMicros = micros;
            }
        }
        if (c.take(u'Z') || c.take(u'z')) {
            hasZone = true;
        } else if (c.peek() == u'+' || c.peek() == u'-') {
            const int sign = c.peek() == u'-' ? -1 : 1;
            ++c.pos;
            int oh = 0, om = 0;
            if (!c.digits(2, oh))
                throw TimestampFormatError(text);
            if (!c.atEnd()) {
                c.take(u':');
                if (!c.digits(2, om))
                    throw TimestampFormatError(text);
            }
            if (oh > 23 || om > 59)
                throw TimestampFormatError(text);
            hasZone = true;
            offsetSeconds = sign * (oh * 3600 + om * 60);
        }
        if (!c.atEnd())
            throw TimestampFormatError(text);
    }

    const QDate date(year, month, day);
    if (!date.isValid() || month < 1 || month > 12 || day < 1 || hour > 24 || minute > 59 || second > 59)
        throw TimestampFormatError(text);
    // 24:00:00 means the start of the next day.
    qint64 secondsOfDay = qint64(hour) * 3600 + minute * 60 + second;
    if (hour == 24 && (minute != 0 || second != 0 || fractionMicros != 0))
        throw TimestampFormatError(text);

    if (hasZone) {
        const qint64 days = date.toJulianDay() - QDate(1970, 1, 1).toJulianDay();
        const qint64 utcSeconds = days * 86400 + secondsOfDay - offsetSeconds;
        return Timestamp(utcSeconds * 1000000 + fractionMicros, true);
    }
    // A local wall time: the system zone rules give its instant.
    thread_local LocalDayOffsets offsets;
    const QDate dayDate = date.addDays(secondsOfDay / 86400);
    const qint64 seconds = offsets.instantOf(dayDate, int(secondsOfDay % 86400));
    return Timestamp(seconds * 1000000 + fractionMicros, false);
}

namespace {

struct Fields {
    int year, month, day, hour, minute, second, msec;
};

// Civil date of a day count since 1970-01-01 (proleptic Gregorian).
void civilFromDays(qint64 z, int &y, int &m, int &d)
{
    z += 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

Fields utcFields(qint64 ms)
{
    const qint64 days = floorDiv(ms, 86400000);
    const qint64 inDay = ms - days * 86400000;
    Fields f{};
    civilFromDays(days, f.year, f.month, f.day);
    f.hour = int(inDay / 3600000);
    f.minute = int(inDay / 60000 % 60);
    f.second = int(inDay / 1000 % 60);
    f.msec = int(inDay % 1000);
    return f;
}

// Wall-clock fields in the system zone. Writing many records formats many times, and the C
// library's conversion is far cheaper than a QDateTime round trip.
Fields localFields(qint64 ms)
{
#ifdef Q_OS_UNIX
    const qint64 seconds = floorDiv(ms, 1000);
    const time_t t = time_t(seconds);
    struct tm tm {};
    if (qint64(t) == seconds && localtime_r(&t, &tm)) {
        const qint64 offsetMs = qint64(tm.tm_gmtoff) * 1000;
        return utcFields(ms + offsetMs);
    }
#endif
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    return Fields{dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(),
                  dt.time().minute(), dt.time().second(), dt.time().msec()};
}

} // namespace

QString Timestamp::toIso8601() const
{
    const qint64 ms = millisSinceEpoch();
    const int microsPart = int(floorMod(m_micros, 1000));
    const Fields f = m_utc ? utcFields(ms) : localFields(ms);

    // Written by hand: this runs for every time of every record a profile save writes.
    char buffer[40];
    char *p = buffer;
    auto put = [&p](int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            p[i] = char('0' + value % 10);
            value /= 10;
        }
        p += width;
    };
    if (f.year >= 0 && f.year <= 9999) {
        put(f.year, 4);
    } else {
        *p++ = f.year < 0 ? '-' : '+';
        put(qAbs(f.year), 6);
    }
    *p++ = '-';
    put(f.month, 2);
    *p++ = '-';
    put(f.day, 2);
    *p++ = 'T';
    put(f.hour, 2);
    *p++ = ':';
    put(f.minute, 2);
    *p++ = ':';
    put(f.second, 2);
    *p++ = '.';
    put(f.msec, 3);
    if (microsPart != 0)
        put(microsPart, 3);
    if (m_utc)
        *p++ = 'Z';
    return QString::fromLatin1(buffer, p - buffer);
}

qint64 Timestamp::cloudSeconds() const
{
    return floorDiv(m_micros, 1000000);
}

int Timestamp::cloudNanos() const
{
    return int(floorMod(m_micros, 1000000) * 1000);
}

Timestamp Timestamp::fromCloud(qint64 seconds, int nanos)
{
    return Timestamp(seconds * 1000000 + nanos / 1000, false);
}

} // namespace ostrel
