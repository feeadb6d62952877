/*
 * Tests how AdminAccess decides whether a signed-in user is the configured administrator, against
 * a fake store whose call log shows exactly what reached the cloud. Each test runs refresh with a
 * user, then checks isAdmin, the number of changed signals, the store's calls and the last logged
 * line. The manual clock drives the timed waits, and TearDown advances it a minute and drains
 * events so delayed store calls and detached refreshes end before the fixture goes. The cases
 * cover users who must never reach the cloud, a missing or mismatched admin document, read and
 * write failures, overlapping refreshes and a service destroyed mid-check.
 */
#include "app/platform/cloud/cloud_error.h"
#include "app/services/cloud/admin_access.h"
#include "app/services/cloud/waiting_for_network.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/run_task.h"

#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace std::chrono_literals;
using ostrel::test::FakeCloudStore;
using ostrel::test::LogCapture;
using ostrel::test::ManualClock;
using ostrel::test::runTask;

namespace {

using StoreOp = FakeCloudStore::Op;

// Every user gets uid "u1", the id the admin document path uses; passing no email also marks the
// user anonymous.
CloudUser userWith(std::optional<QString> email, bool verified)
{
    CloudUser user;
    user.uid = "u1";
    user.email = email;
    user.emailVerified = verified;
    user.isAnonymous = !email;
    return user;
}

// Declaration order matters: access is built from store, and the spy watches access, so both must
// already exist when the later members are initialised.
struct Admin : ::testing::Test {
    ManualClock clock;
    LogCapture log;
    FakeCloudStore store;
    AdminAccess access{&store, QString("admin@example.org")};
    QSignalSpy notified{&access, &AdminAccess::changed};
    const CloudUser admin = userWith("admin@example.org", true);

    // Starts as the confirmed administrator.
    void becomeAdmin()
    {
        // Seeding a matching document lets refresh confirm without a write; the spy is cleared and
        // the call count recorded so each later case measures only its own signals and store
        // calls.
        store.putDocument("admins/u1", {{"email", "admin@example.org"}});
        runTask(access.refresh(admin));
        ASSERT_TRUE(access.isAdmin());
        notified.clear();
        callsBefore = store.calls().size();
    }
    qsizetype callsBefore = 0;

    void TearDown() override
    {
        clock.advance(1min);
        test::drainEvents(10);
    }
};

} // namespace

TEST_F(Admin, OnlyAVerifiedAdministratorAddressReachesTheCloud)
{
    struct Case {
        const char *name;
        std::optional<CloudUser> user;
    };
    const Case cases[] = {
        {"Nobody", std::nullopt},
        {"Anonymous", userWith(std::nullopt, false)},
        {"Unverified", userWith("admin@example.org", false)},
        {"AnotherAddress", userWith("reader@example.org", true)},
    };
    // Each case first makes the service admin, so losing that status gives exactly one changed
    // signal, and an unchanged call count proves the refused user caused no store access.
    for (const Case &c : cases) {
        becomeAdmin();
        runTask(access.refresh(c.user));
        EXPECT_FALSE(access.isAdmin()) << c.name;
        EXPECT_EQ(notified.count(), 1) << c.name;
        EXPECT_EQ(store.calls().size(), callsBefore) << c.name << ": no cloud access";
    }
}

TEST_F(Admin, AMissingDocumentIsWrittenAsReportedAndReadBack)
{
    // Capitals and blanks pass the address test; the document keeps the address as reported.
    const CloudUser user = userWith("  Admin@Example.ORG ", true);
    runTask(access.refresh(user));

    EXPECT_TRUE(access.isAdmin());
    EXPECT_EQ(notified.count(), 1);
    // Expected sequence: a get that finds nothing, one commit creating the document, then a get
    // reading it back.
    EXPECT_EQ(store.calls(), (QStringList{"get admins/u1", "commit 1", "get admins/u1"}));
    const CloudWrite &write = store.commits().last().writes().first();
    EXPECT_EQ(write.kind, CloudWrite::Kind::set);
    // The fields are set exactly as reported, blanks and capitals kept, together with the server
    // timestamp marker.
    EXPECT_EQ(write.fields, (CloudValue::Map{{"email", "  Admin@Example.ORG "}, {"updatedAt", CloudValue::serverTimestamp()}}));

    // A later refresh finds it and writes nothing; no change, no notification.
    runTask(access.refresh(user));
    EXPECT_TRUE(access.isAdmin());
    EXPECT_EQ(notified.count(), 1);
    // Three calls from the first refresh plus the single get of the second make four.
    EXPECT_EQ(store.calls().size(), 4);
}

TEST_F(Admin, ADocumentWithAnotherAddressIsOverwritten)
{
    // The extra field shows the write is a full replace rather than a merge.
    store.putDocument("admins/u1", {{"email", "someone@example.org"}, {"note", "old"}});
    runTask(access.refresh(admin));
    EXPECT_TRUE(access.isAdmin());
    EXPECT_EQ(store.document("admins/u1")->value("email"), CloudValue("admin@example.org"));
    EXPECT_FALSE(store.document("admins/u1")->contains("note")) << "a plain set replaces the document";
}

TEST_F(Admin, CloudFailuresAreLoggedAndLeaveNoAdministrator)
{
    struct Case {
        const char *name;
        std::function<void(FakeCloudStore &)> program;
        std::chrono::milliseconds wait;
        QString logged;
    };
    // The first two cases fail at once; the third holds the commit for 30 s so the refresh has to
    // give up on its own after 8 s.
    const Case cases[] = {
        {"ReadFails", [](FakeCloudStore &s) { s.failNext(StoreOp::get, CloudStoreError("unavailable", "offline")); },
         0ms, "offline"},
        {"WriteRefused",
         [](FakeCloudStore &s) {
             s.failNext(StoreOp::commit, CloudStoreError("permission-denied", "Missing or insufficient permissions."));
         },
         0ms, "Missing or insufficient permissions."},
        {"WriteHeldEightSeconds", [](FakeCloudStore &s) { s.delayNext(StoreOp::commit, 30s); }, 8s,
         WaitingForNetwork::kMessage},
    };
    for (const Case &c : cases) {
        becomeAdmin();
        // A document with another address forces refresh to write, so the commit failures and the
        // delay are actually reached.
        store.putDocument("admins/u1", {{"email", "other@example.org"}});
        c.program(store);
        // The refresh runs detached so the clock can be moved while it waits; done marks its end.
        bool done = false;
        auto refresh = [](AdminAccess *access, CloudUser user, bool *done) -> QCoro::Task<> {
            co_await access->refresh(user);
            *done = true;
        };
        const qsizetype calls = store.calls().size();
        refresh(&access, admin, &done);
        if (c.wait.count() > 0) {
            // Waits for the get and the commit (calls + 2), then advances to 7.999 s and expects
            // the refresh still running, and 1 ms more to reach 8 s, where it ends with the
            // waiting message while the held commit is still 22 s from finishing.
            ASSERT_TRUE(test::waitUntil([&] { return store.calls().size() == calls + 2; })) << c.name << ": writing";
            clock.advance(c.wait - 1ms);
            EXPECT_FALSE(done) << c.name;
            clock.advance(1ms);
        }
        ASSERT_TRUE(test::waitUntil([&] { return done; })) << c.name;
        EXPECT_FALSE(access.isAdmin()) << c.name;
        EXPECT_EQ(notified.count(), 1) << c.name;
        EXPECT_EQ(log.lines().last(), "Admin confirmation skipped: " + c.logged) << c.name;
        // Moving past 30 s lets the held commit finish before the next case seeds the store again.
        clock.advance(1min);
    }
}

// An admin refresh starts first and stalls on its 1 s get; a refresh with no user then runs to its
// end and leaves no admin. When the clock releases the get, the older refresh ends last and its
// confirmation stands.
TEST_F(Admin, TheRefreshThatEndsLastDecides)
{
    store.putDocument("admins/u1", {{"email", "admin@example.org"}});
    store.setDelay(StoreOp::get, 1s);
    auto refresh = [](AdminAccess *access, std::optional<CloudUser> user) -> QCoro::Task<> { co_await access->refresh(user); };
    refresh(&access, admin);
    runTask(access.refresh(std::nullopt));
    EXPECT_FALSE(access.isAdmin());
    ASSERT_TRUE(test::waitUntil([this] { return store.calls().size() == 1; }));
    clock.advance(1s);
    EXPECT_TRUE(test::waitUntil([this] { return access.isAdmin(); }));
}

// The check goes on in the cloud after the service went with its app; it touches nothing of it.
TEST_F(Admin, AServiceThatGoesWhileItChecksIsLeftAlone)
{
    // Step 0 destroys the service before the store saw any call, step 1 after at least one call,
    // step 2 after at least two, or once the check has already ended; in each case the detached
    // check must still run to completion.
    for (const int step : {0, 1, 2}) {
        SCOPED_TRACE(step);
        auto gone = std::make_unique<AdminAccess>(&store, QString("admin@example.org"));
        const qsizetype before = store.calls().size();
        auto done = std::make_shared<bool>(false);
        [](QCoro::Task<> check, std::shared_ptr<bool> finished) -> QCoro::Task<> {
            co_await check;
            *finished = true;
        }(gone->refresh(admin), done);
        ASSERT_TRUE(test::waitUntil([&] { return store.calls().size() >= before + step || *done; }));
        gone.reset();
        ASSERT_TRUE(test::waitUntil([&] { return *done; }));
    }
}
