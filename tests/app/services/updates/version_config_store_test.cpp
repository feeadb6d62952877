/*
 * Tests VersionConfigStore, which reads and writes the version policy document through a cloud
 * store. Here the cloud store is a fake, and each test sets its documents, failures and delays.
 * One store is given the fake and the other has none, which shows the offline answers. fetch
 * answers an optional config, read answers a VersionFetch with a status, and failures are logged
 * to the shared LogCapture.
 */
#include "app/platform/cloud/cloud_error.h"
#include "app/platform/preferences_store.h"
#include "app/services/updates/version_config_store.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::FakeCloudStore;
using ostrel::test::LogCapture;
using ostrel::test::runTask;

namespace {

using Op = FakeCloudStore::Op;
const QString kPath = "app_config/versions";

struct VersionStore : ::testing::Test {
    FakeCloudStore cloud;
    VersionConfigStore store{&cloud};
    // Built without a cloud store, so every call takes the offline path.
    VersionConfigStore offline;
    LogCapture log;
};

TEST_F(VersionStore, FetchWithoutCloudGivesNoneQuietly)
{
    EXPECT_EQ(runTask(offline.fetch()), std::nullopt);
    EXPECT_EQ(runTask(offline.read()).status, VersionFetch::Status::offline);
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(VersionStore, AMissingDocumentIsTheEmptyPolicy)
{
    // A missing document reads as the empty policy and counts as answered, with nothing logged.
    EXPECT_EQ(runTask(store.fetch()), VersionConfig::empty());
    const VersionFetch read = runTask(store.read());
    EXPECT_EQ(read.status, VersionFetch::Status::missing);
    EXPECT_TRUE(read.answered());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST_F(VersionStore, AFoundDocumentIsRead)
{
    cloud.putDocument(kPath, {{"platforms", CloudValue::Map{{"windows", CloudValue::Map{{"latest", "1.0.4"}}}}}});
    const std::optional<VersionConfig> config = runTask(store.fetch());
    ASSERT_TRUE(config);
    EXPECT_EQ(config->releaseFor("windows").latest, "1.0.4");
    EXPECT_EQ(runTask(store.read()).status, VersionFetch::Status::found);
}

TEST_F(VersionStore, AFailedOrMalformedReadGivesNoneAndLogs)
{
    // A latest version stored as a number makes the document malformed, so fetch gives none and
    // logs once.
    cloud.putDocument(kPath, {{"platforms", CloudValue::Map{{"windows", CloudValue::Map{{"latest", qint64(104)}}}}}});
    EXPECT_EQ(runTask(store.fetch()), std::nullopt);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines()[0].startsWith("Version config read skipped: ")) << qPrintable(log.lines()[0]);

    cloud.failNext(Op::get, CloudStoreError("permission-denied", "Missing or insufficient permissions."));
    const VersionFetch read = runTask(store.read());
    EXPECT_EQ(read.status, VersionFetch::Status::failed);
    // A failed read is not answered and carries the cloud error's message.
    EXPECT_FALSE(read.answered());
    EXPECT_EQ(read.error, "Missing or insufficient permissions.");
    EXPECT_EQ(log.lines().last(), "Version config read skipped: Missing or insufficient permissions.");
}

TEST_F(VersionStore, SaveReplacesTheWholeDocumentAndKeepsHistoryTypes)
{
    const Timestamp released = Timestamp::parse("2024-05-01T09:30:00.123456Z");
    cloud.putDocument(kPath, {{"platforms", CloudValue::Map{{"windows", CloudValue::Map{{"latest", "1.0.3"}}}}},
                              {"history", CloudValue::Array{CloudValue::Map{{"at", released}, {"build", qint64(14)}}}},
                              {"extra", "dropped"}});
    VersionConfig config = *runTask(store.fetch());
    // The trailing space shows that save trims the version it writes.
    config.platforms["windows"].latest = "1.0.4 ";

    // No message means the save succeeded.
    EXPECT_EQ(runTask(store.save(config)), std::nullopt);
    ASSERT_EQ(cloud.commits().size(), 1);
    const CloudWrite write = cloud.commits()[0].writes()[0];
    EXPECT_EQ(write.kind, CloudWrite::Kind::set);
    EXPECT_EQ(write.path, kPath);
    const CloudValue::Map stored = *cloud.document(kPath);
    // The save replaces the whole document, so fields the config does not know, such as extra, are
    // dropped.
    EXPECT_FALSE(stored.contains("extra"));
    EXPECT_EQ(stored.value("platforms").asMap().value("windows").asMap().value("latest"), CloudValue("1.0.4"));
    const CloudValue::Map entry = stored.value("history").asArray()[0].asMap();
    // History entries keep their timestamp and integer kinds through the round trip.
    EXPECT_EQ(entry.value("at").kind(), CloudValue::Kind::timestamp);
    EXPECT_EQ(entry.value("at").asTimestamp(), released);
    EXPECT_EQ(entry.value("build").kind(), CloudValue::Kind::integer);
}

TEST_F(VersionStore, SaveFailuresAnswerAMessage)
{
    EXPECT_EQ(runTask(offline.save(VersionConfig::empty())), "Firebase is not configured.");

    cloud.failNext(Op::commit, CloudStoreError("permission-denied", "Missing or insufficient permissions."));
    EXPECT_EQ(runTask(store.save(VersionConfig::empty())), "Missing or insufficient permissions.");
    EXPECT_EQ(log.lines().last(), "Version config write failed: Missing or insufficient permissions.");
    // A failed commit leaves no document behind.
    EXPECT_FALSE(cloud.document(kPath));
}

// The outer optional stays empty until save answers. The inner one is empty on success and holds
// the message on failure.
QCoro::Task<> saveInto(const VersionConfigStore &store, std::optional<std::optional<QString>> *out)
{
    *out = co_await store.save(VersionConfig::empty());
}

TEST_F(VersionStore, ASaveTheCloudDoesNotConfirmEndsAfterItsTimeLimit)
{
    test::ManualClock clock;
    cloud.setDelay(Op::commit, std::chrono::minutes(5));
    std::optional<std::optional<QString>> answer;
    saveInto(store, &answer);
    test::drainEvents();
    // After seven seconds the save is still waiting, and one more second ends it, so its limit
    // lies past seven seconds and at most eight.
    clock.advance(std::chrono::seconds(7));
    test::drainEvents();
    EXPECT_FALSE(answer) << "still waiting";
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    EXPECT_TRUE((*answer)->contains("did not confirm")) << qPrintable(**answer);
    EXPECT_TRUE(log.lines().last().startsWith("Version config write failed: "));
    clock.advance(std::chrono::minutes(5)); // lets the abandoned write end before the store goes
    test::drainEvents();
}

TEST(DismissedLatest, StoredUnderItsKey)
{
    QTemporaryDir dir;
    // With nothing stored, there is no dismissed version.
    EXPECT_EQ(runTask(loadDismissedLatest(dir.path())), std::nullopt);
    runTask(saveDismissedLatest("1.0.4", dir.path()));
    EXPECT_EQ(runTask(loadDismissedLatest(dir.path())), "1.0.4");
    const auto prefs = runTask(PreferencesStore::open(dir.path()));
    EXPECT_EQ(prefs->getString("update.dismissedLatest"), "1.0.4");
}

} // namespace
