#include "app/core/timestamp.h"

#include <QDateTime>

#include <ctime>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {
// 2024-05-01T09:30:00Z in microseconds since the epoch.
constexpr qint64 base = 1714555800LL * 1000000;
} // namespace

TEST(Timestamp, ParsesUtcTexts)
{
    struct Case {
        const char *text;
        qint64 micros;
    } cases[] = {
        {"2024-05-01T09:30:00Z", base},
        {"2024-05-01T09:30:00.123Z", base + 123000},
        {"2024-05-01T09:30:00.123456Z", base + 123456},
        {"2024-05-01T09:30:00.1Z", base + 100000},
        {"2024-05-01T09:30:00.1234567Z", base + 123456}, // digits past microseconds are dropped
        {"2024-05-01 09:30:00Z", base},
        {"2024-05-01T09:30Z", base},
        {"2024-05-01T17:30:00+08:00", base},
        {"2024-05-01T17:30:00+0800", base},
        {"2024-05-01T04:30:00.5-05:00", base + 500000},
        {"20240501T093000Z", base},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const Timestamp t = Timestamp::parse(QString::fromLatin1(c.text));
        EXPECT_TRUE(t.isUtc());
        EXPECT_EQ(t.microsSinceEpoch(), c.micros);
    }
}

TEST(Timestamp, RejectsMalformedTexts)
{
    for (const char *text : {"", "2024", "2024-05-01T", "2024-13-01T00:00:00", "2024-02-30T00:00:00",
                             "2024-05-01T25:00:00", "2024-05-01T09:30:00.Z", "2024-05-01T09:30:00+8",
                             "yesterday", "2024-05-01T09:30:00 Z", "2024-05-01T09:30:00Zjunk"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Timestamp::parse(QString::fromLatin1(text)), TimestampFormatError);
    }
}

TEST(Timestamp, LocalTextsRoundTripWithMillisAndMicros)
{
    for (const char *text : {"2025-03-01T08:15:30.123", "2025-03-01T08:15:30.123456", "2025-03-01T08:15:30.000",
                             "1999-12-31T23:59:59.999"}) {
        SCOPED_TRACE(text);
        const Timestamp t = Timestamp::parse(QString::fromLatin1(text));
        EXPECT_FALSE(t.isUtc());
        EXPECT_EQ(t.toIso8601(), QString::fromLatin1(text));
    }
    // A local time without a fraction is written with milliseconds.
    EXPECT_EQ(Timestamp::parse("2025-03-01T08:15:30").toIso8601(), "2025-03-01T08:15:30.000");
    // The instant matches the system's own reading of the wall time.
    const QDateTime wall(QDate(2025, 3, 1), QTime(8, 15, 30), Qt::LocalTime);
    EXPECT_EQ(Timestamp::parse("2025-03-01T08:15:30").millisSinceEpoch(), wall.toMSecsSinceEpoch());
}

// Local wall times give the instants the system gives them, in zones whose offset changes
// during a day (by an hour, by half an hour, at midnight, a whole day skipped), and after the
// zone setting changes while the program runs.
TEST(Timestamp, LocalTextsGiveTheSystemsInstantInEveryZone)
{
    const QByteArray before = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    struct Case {
        const char *zone;
        QDate day; // a day on which the offset changes
    };
    const Case cases[] = {
        {"Europe/Berlin", QDate(2024, 3, 31)},     {"Europe/Berlin", QDate(2024, 10, 27)},
        {"Australia/Lord_Howe", QDate(2024, 4, 7)}, {"Australia/Lord_Howe", QDate(2024, 10, 6)},
        {"America/Sao_Paulo", QDate(2018, 11, 4)},  {"America/Sao_Paulo", QDate(2019, 2, 16)},
        {"Pacific/Apia", QDate(2011, 12, 29)},      {"Pacific/Apia", QDate(2011, 12, 31)},
        {"UTC", QDate(2024, 3, 31)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        qputenv("TZ", c.zone);
        tzset();
        // Every quarter hour of the day before, the day itself and the day after, with a
        // fraction; and one second before and after each whole hour.
        for (int day = -1; day <= 1; ++day) {
            const QDate date = c.day.addDays(day);
            for (int second = 0; second < 86400; second += 900) {
                for (const int at : {second, second + 1, second + 899}) {
                    const QTime time = QTime(0, 0).addSecs(at);
                    const QString text = date.toString(QStringLiteral("yyyy-MM-dd")) + u'T' +
                                         time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(".250");
                    SCOPED_TRACE(text.toStdString());
                    const qint64 expected = QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch() + 250;
                    ASSERT_EQ(Timestamp::parse(text).millisSinceEpoch(), expected);
                }
            }
        }
    }
    if (hadZone)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(Timestamp, UtcTextsRoundTrip)
{
    for (const char *text : {"2024-05-01T09:30:00.000Z", "2024-05-01T09:30:00.123456Z", "1969-12-31T23:59:59.999999Z"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Timestamp::parse(QString::fromLatin1(text)).toIso8601(), QString::fromLatin1(text));
    }
}

TEST(Timestamp, ComparesByInstantAcrossZones)
{
    const Timestamp utc = Timestamp::parse("2024-05-01T09:30:00Z");
    const Timestamp offset = Timestamp::parse("2024-05-01T17:30:00+08:00");
    const Timestamp local = utc.toLocal();
    EXPECT_TRUE(utc.isAtSameMomentAs(local));
    EXPECT_TRUE(utc.isAtSameMomentAs(offset));
    EXPECT_FALSE(utc == local); // same instant, different kind of value
    EXPECT_TRUE(local.addMicros(1).isAfter(utc));
    EXPECT_TRUE(utc < local.addMicros(1));
    EXPECT_EQ(Timestamp::parse(local.toIso8601()), local);
}

TEST(Timestamp, CloudSecondsAndNanos)
{
    const Timestamp t = Timestamp::fromMicros(-1, true); // one microsecond before the epoch
    EXPECT_EQ(t.cloudSeconds(), -1);
    EXPECT_EQ(t.cloudNanos(), 999999000);
    EXPECT_TRUE(Timestamp::fromCloud(t.cloudSeconds(), t.cloudNanos()).isAtSameMomentAs(t));
}
