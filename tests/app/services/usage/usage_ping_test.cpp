// The usage ping against a stand-in database server on loopback, with a manual clock.

#include "app/platform/preferences_store.h"
#include "app/services/usage/usage_keys.h"
#include "app/services/usage/usage_ping.h"
#include "tests/support/log_capture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_server.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::LogCapture;
using ostrel::test::ManualClock;
using ostrel::test::runTask;
using ostrel::test::StandInReply;
using ostrel::test::StandInRequest;
using ostrel::test::StandInServer;

namespace {

// Parses an ISO 8601 text, with its zone offset, into a Timestamp. The key table and the clock
// settings below both use it.
Timestamp at(const char *text)
{
    return Timestamp::parse(QString::fromLatin1(text));
}

// One row of the key table: a moment, then the day, the Monday that starts its week, and the month
// expected for it.
struct KeyCase {
    const char *name;
    const char *time;
    const char *day;
    const char *week;
    const char *month;
};

// Keys follow the calendar in UTC+8, so a key can fall on a different date from the moment's UTC
// date. 2025-12-31T16:00:00Z is midnight on 2026-01-01 in UTC+8, so it gives day 2026-01-01, month
// 2026-01, and the week starting Monday 2025-12-29. One millisecond earlier is still 2025-12-31.
const KeyCase kKeyCases[] = {
    {"Saturday", "2026-03-07T12:00:00Z", "2026-03-07", "2026-03-02", "2026-03"},
    {"MondayWeekIsItsDay", "2026-03-02T10:00:00+08:00", "2026-03-02", "2026-03-02", "2026-03"},
    {"StillTheDayBeforeInUtc", "2026-03-01T01:00:00+08:00", "2026-03-01", "2026-02-23", "2026-03"},
    {"LastMinuteOfSunday", "2026-03-01T23:59:59+08:00", "2026-03-01", "2026-02-23", "2026-03"},
    {"NewYearComesEightHoursEarly", "2025-12-31T16:00:00Z", "2026-01-01", "2025-12-29", "2026-01"},
    {"OldYearUntilThen", "2025-12-31T15:59:59.999Z", "2025-12-31", "2025-12-29", "2025-12"},
};

class UsageKeys : public ::testing::TestWithParam<KeyCase> {};

// Each test gets a fresh clock, log capture, temporary preferences directory and loopback server.
// ping is declared last, so it is destroyed before the server and the directory it uses.
struct Ping : ::testing::Test {
    ManualClock clock;
    LogCapture log;
    QTemporaryDir dir;
    StandInServer server;
    std::unique_ptr<UsagePing> ping;

    void SetUp() override
    {
        // The clock is set before the ping is made. 12:00Z is 20:00 in UTC+8, so every key falls
        // on 2026-03-07 or its week or month.
        clock.setNow(at("2026-03-07T12:00:00Z"));
        ping = makePing(server.url());
    }

    // The ping keeps its preferences in the fixture's directory, so every ping made here and
    // store() share one set of stored values. The projectId "demo" reappears in the request path.
    std::unique_ptr<UsagePing> makePing(const QUrl &databaseUrl)
    {
        CloudOptions options;
        options.projectId = "demo";
        options.databaseUrl = databaseUrl;
        return std::make_unique<UsagePing>(dir.path(), options);
    }

    // Each call opens the preferences in the ping's directory again and waits for it, so reads see
    // what the ping has written.
    std::shared_ptr<PreferencesStore> store() { return runTask(PreferencesStore::open(dir.path())); }
    std::optional<QString> stored(const QString &key) { return store()->getString(key); }

    // Collects the documentId query value of each request in arrival order. from skips earlier
    // requests, so documentIds(4) shows only what came after a first pass of four.
    QStringList documentIds(qsizetype from = 0) const
    {
        QStringList out;
        for (const StandInRequest &request : server.requests().mid(from))
            out << request.query.queryItemValue("documentId", QUrl::FullyDecoded);
        return out;
    }
};

// A pass started without waiting for it; `done` is set once it has ended.
QCoro::Task<> recordThenMark(UsagePing *ping, bool *done)
{
    // done is written only after record has returned, so polling it shows when the pass has ended.
    co_await ping->record(false);
    *done = true;
}

} // namespace

TEST_P(UsageKeys, AreCountedInUtcPlusEight)
{
    const KeyCase &c = GetParam();
    const Timestamp time = at(c.time);
    EXPECT_EQ(usageDayKey(time), c.day);
    EXPECT_EQ(usageWeekKey(time), c.week);
    EXPECT_EQ(usageMonthKey(time), c.month);
    // The device's own zone plays no part.
    EXPECT_EQ(usageDayKey(time.toLocal()), c.day);
}

INSTANTIATE_TEST_SUITE_P(Times, UsageKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

// Every request is answered with an empty JSON object. A first pass posts four documents in the
// order install, day, week, month. Each document id is the period letter, then the key, then the
// install id.
TEST_F(Ping, FirstRunCountsTheInstallDayWeekAndMonth)
{
    server.setHandler([](const StandInRequest &) { return StandInReply::ofJson("{}"); });
    runTask(ping->record(false));

    const std::optional<QString> id = stored("usage_install_id");
    ASSERT_TRUE(id.has_value());
    EXPECT_TRUE(QRegularExpression(UsagePing::kInstallIdPattern).match(*id).hasMatch()) << qPrintable(*id);
    EXPECT_EQ(documentIds(), (QStringList{"i_2026-03-07_" + *id, "d_2026-03-07_" + *id, "w_2026-03-02_" + *id,
                                          "m_2026-03_" + *id}));

    const StandInRequest &first = server.requests()[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.path, "/v1/projects/demo/databases/(default)/documents/usage");
    EXPECT_EQ(first.query.toString(QUrl::FullyEncoded), "documentId=i_2026-03-07_" + *id);
    EXPECT_EQ(first.header("Content-Type"), "application/json");
    EXPECT_EQ(first.header("Authorization"), "") << "no sign-in";
    // The body holds the period letter, its key, the platform, the version and the sign-in flag
    // passed to record, which is false here.
    EXPECT_EQ(first.body, R"({"fields":{"period":{"stringValue":"i"},"key":{"stringValue":"2026-03-07"},)"
                          R"("platform":{"stringValue":"linux"},"version":{"stringValue":"1.0.3"},)"
                          R"("signedIn":{"booleanValue":false}}})");

    // Each accepted period stores its key under usage_sent_ plus its letter. Later passes compare
    // against these keys.
    for (const auto &[period, value] : {std::pair{"i", "2026-03-07"}, {"d", "2026-03-07"}, {"w", "2026-03-02"}, {"m", "2026-03"}})
        EXPECT_EQ(stored(QString("usage_sent_") + period), value) << period;

    // Later the same day nothing is due.
    clock.setNow(at("2026-03-07T15:59:00Z"));
    // 15:59Z is 23:59 in UTC+8, still 2026-03-07, so all four stored keys match and no request is
    // added.
    runTask(ping->record(true));
    EXPECT_EQ(server.requests().size(), 4);

    // The next day only the day is new; the install is never counted again.
    clock.setNow(at("2026-03-07T16:00:00Z"));
    // 16:00Z is 00:00 on Sunday 2026-03-08 in UTC+8. The week still starts on 2026-03-02 and the
    // month is still 2026-03, so only the day key has changed.
    runTask(ping->record(true));
    EXPECT_EQ(documentIds(4), QStringList{"d_2026-03-08_" + *id});
    EXPECT_TRUE(server.requests()[4].json()["fields"]["signedIn"]["booleanValue"].get<bool>());
}

// Queued replies are used in request order: install gets 200, day 500, week 409 and month 200.
TEST_F(Ping, OnlyAcceptedPeriodsAreStoredAndTheRestIsTriedAgain)
{
    // 409: counted before. 500: not counted; the pass goes on with the next period.
    server.reply(StandInReply::ofJson("{}", 200));
    server.reply(StandInReply::ofJson(R"({"error": {"code": 500, "status": "INTERNAL"}})", 500));
    server.reply(StandInReply::ofJson(R"({"error": {"code": 409, "status": "ALREADY_EXISTS"}})", 409));
    server.reply(StandInReply::ofJson("{}", 200));
    runTask(ping->record(false));

    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_EQ(stored("usage_sent_i"), "2026-03-07");
    EXPECT_EQ(stored("usage_sent_d"), std::nullopt);
    EXPECT_EQ(stored("usage_sent_w"), "2026-03-02");
    EXPECT_EQ(stored("usage_sent_m"), "2026-03");
    EXPECT_TRUE(log.lines().isEmpty()) << "an unaccepted status is silent";

    server.reply(StandInReply::ofJson("{}", 200));
    runTask(ping->record(false));
    // The second pass sends only the day, the one period with no stored key. The key is unchanged
    // because the clock has not moved.
    EXPECT_EQ(documentIds(4), QStringList{"d_2026-03-07_" + *stored("usage_install_id")});
    EXPECT_EQ(stored("usage_sent_d"), "2026-03-07");
}

TEST_F(Ping, NoConnectionLogsAndStoresNoPeriod)
{
    // A port nobody listens on: the connection is refused.
    QUrl closed;
    {
        // Only the URL outlives this block; the server itself is destroyed at the closing brace.
        StandInServer gone;
        closed = gone.url();
    }
    // A second ping on the same directory. A whole pass against the closed port yields exactly one
    // log line and stores no usage_sent_ key.
    runTask(makePing(closed)->record(false));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("Usage ping skipped: ")) << qPrintable(log.lines()[0]);
    EXPECT_TRUE(log.lines()[0].contains("refused", Qt::CaseInsensitive)) << qPrintable(log.lines()[0]);
    for (const char *period : {"i", "d", "w", "m"})
        EXPECT_FALSE(store()->containsKey(QString("usage_sent_") + period)) << period;

    server.setHandler([](const StandInRequest &) { return StandInReply::ofJson("{}"); });
    // The fixture's ping shares that directory. It sends all four periods, which shows the failed
    // pass stored none of them as sent.
    runTask(ping->record(false));
    EXPECT_EQ(server.requests().size(), 4) << "the next pass tries again";
}

// An upper-case id in the store fails kInstallIdPattern. The pass makes a new id, stores it and
// uses it in the first document id.
TEST_F(Ping, AStoredIdThatIsNotLowerCaseIsReplaced)
{
    server.setHandler([](const StandInRequest &) { return StandInReply::ofJson("{}"); });
    const QString upper = "0F8FAD5B-D9CB-469F-A165-70867728950E";
    runTask(store()->setString("usage_install_id", upper));
    runTask(ping->record(false));
    const QString id = *stored("usage_install_id");
    EXPECT_NE(id, upper);
    EXPECT_TRUE(QRegularExpression(UsagePing::kInstallIdPattern).match(id).hasMatch());
    EXPECT_TRUE(documentIds().first().endsWith(id));
}

TEST_F(Ping, ACallWhileAPassRunsDoesNothing)
{
    server.setHandler([](const StandInRequest &) { return StandInReply::ofJson("{}"); });
    bool firstDone = false;
    // This call is not awaited, so its pass is still under way when the second call below starts.
    recordThenMark(ping.get(), &firstDone);
    runTask(ping->record(false));
    EXPECT_FALSE(firstDone) << "the second call returned at once";
    ASSERT_TRUE(test::waitUntil([&] { return firstDone; }));
    EXPECT_EQ(server.requests().size(), 4);
}

TEST_F(Ping, APingThatGoesWhileAPassWaitsIsLeftAlone)
{
    server.setHandler([](const StandInRequest &) { return StandInReply::ofJson("{}"); });
    bool done = false;
    recordThenMark(ping.get(), &done);
    ping.reset(); // the pass is waiting for the store or the network
    ASSERT_TRUE(test::waitUntil([&] { return done; }));
    // At most one request, the one that may already have been in flight. The pass still runs to
    // its end, as done shows.
    EXPECT_LE(server.requests().size(), 1) << "no period is sent once the ping has gone";
}
