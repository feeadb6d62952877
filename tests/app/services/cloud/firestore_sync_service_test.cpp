// The sync service on the fake cloud clients, with time on a manual clock.

#include "app/platform/cloud/cloud_app.h"
#include "app/services/bible/bible_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/cloud/waiting_for_network.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/run_task.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThreadPool>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace std::chrono_literals;
using ostrel::test::FakeAuthClient;
using ostrel::test::FakeCloudStore;
using ostrel::test::LogCapture;
using ostrel::test::ManualClock;
using ostrel::test::runTask;

namespace {

using StoreOp = FakeCloudStore::Op;

// The verse used where a test needs one fixed bookmark.
const VerseReference kGen1{"gen", 1, "1"};

// SetUp builds a profile service with one active profile and a sync service that is not yet
// initialized. Fake clients let each test choose when the user signs in and how the store answers.
// All timers run on the manual clock, so time moves only when a test advances it.
struct Sync : ::testing::Test {
    ManualClock clock;
    LogCapture log;
    QTemporaryDir dir;
    MemoryAssetSource assets;
    BibleService bible{&assets};
    std::unique_ptr<ProfileService> profiles;
    FakeAuthClient *auth = nullptr;
    FakeCloudStore *store = nullptr;
    std::unique_ptr<CloudApp> cloud;
    std::unique_ptr<FirestoreSyncService> sync;
    // Created by addAccount but not signed in; tests sign it in with setCurrentUser.
    CloudUser anna;

    void SetUp() override
    {
        profiles = std::make_unique<ProfileService>(dir.path(), &bible);
        runTask(profiles->initialize());
        const UserProfile profile = runTask(profiles->createProfile("Anna")).profile;
        runTask(profiles->selectProfile(profile.id));

        auto fakeAuth = std::make_unique<FakeAuthClient>();
        auto fakeStore = std::make_unique<FakeCloudStore>();
        // Raw pointers taken before the unique_ptrs move into CloudApp; they stay valid for as
        // long as cloud lives.
        auth = fakeAuth.get();
        store = fakeStore.get();
        // Adding the account does not sign it in: the first test expects no store call until
        // setCurrentUser.
        anna = auth->addAccount("anna@example.org", "secret1");
        cloud = std::make_unique<CloudApp>("demo", std::move(fakeAuth), std::move(fakeStore));
        sync = std::make_unique<FirestoreSyncService>(profiles.get(), cloud.get());
    }

    void TearDown() override
    {
        // Whatever is still under way ends before the objects go: no new restores, then time
        // enough for every delayed answer of the fakes.
        if (sync) {
            sync->dispose();
            // At most 600 one-second steps, ten minutes of clock time, which is enough for the
            // longest delay a test sets.
            for (int i = 0; i < 600 && sync->isBusy(); ++i) {
                clock.advance(1s);
                test::drainEvents(1);
            }
            EXPECT_FALSE(sync->isBusy());
        }
        // After the service is gone, leftover delayed answers from the fakes fire here instead of
        // during the next test.
        clock.advance(10min);
        test::drainEvents(10);
    }

    // Lets the work the service started run to its end (fakes answer on later turns).
    void settle() const { EXPECT_TRUE(test::waitUntil([this] { return !sync->isBusy(); })) << "the sync is still busy"; }
    static void waitFor(const std::function<bool()> &condition) { EXPECT_TRUE(test::waitUntil(condition)); }
    // Moves time in steps until the condition holds (work chained on the clock's timers).
    // Each step lets the disk writes it started end first, so a slow disk moves no deadline.
    void advanceUntil(const std::function<bool()> &condition, std::chrono::milliseconds step)
    {
        // At most 200 steps, so a condition that never holds fails the expectation below instead
        // of hanging.
        for (int i = 0; i < 200 && !condition(); ++i) {
            clock.advance(step);
            test::drainEvents(1);
            test::waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
            test::drainEvents(1);
        }
        EXPECT_TRUE(condition());
    }

    QString uid() const { return anna.uid; }
    // Example: userPath("/bookmarks/x") gives "users/<uid>/bookmarks/x"; with no argument it gives
    // the account document.
    QString userPath(const QString &rest = {}) const { return "users/" + anna.uid + rest; }
    QString profileId() const { return profiles->activeProfile()->id; }

    // Signed in and started; the first restore has run.
    void startSignedIn()
    {
        auth->setCurrentUser(anna);
        runTask(sync->initialize());
        settle();
    }

    // The prefix is built into a regular expression unescaped, so callers pass plain words such as
    // "list " or "commit".
    qsizetype count(const QString &prefix) const { return store->calls().filter(QRegularExpression("^" + prefix)).size(); }
    // Index of the latest store call with this prefix, or -1 if there is none.
    qsizetype lastIndexOf(const QString &prefix) const
    {
        const QStringList &calls = store->calls();
        for (qsizetype i = calls.size() - 1; i >= 0; --i) {
            if (calls[i].startsWith(prefix))
                return i;
        }
        return -1;
    }
    // Index of the earliest store call with this prefix, or -1 if there is none.
    qsizetype firstIndexOf(const QString &prefix) const
    {
        const QStringList &calls = store->calls();
        for (qsizetype i = 0; i < calls.size(); ++i) {
            if (calls[i].startsWith(prefix))
                return i;
        }
        return -1;
    }
};

} // namespace

TEST_F(Sync, FirstSignInWithLocalDataPullsBeforeItPushes)
{
    runTask(profiles->addBookmark(kGen1));
    // Initialized while signed out, so neither this call nor the change after it reaches the
    // store.
    runTask(sync->initialize());
    runTask(profiles->addBookmark({"gen", 1, "2"}));
    settle();
    EXPECT_TRUE(store->calls().isEmpty()) << "nobody is signed in";
    EXPECT_TRUE(log.contains("FirestoreSyncService initialized successfully"));

    // A cloud-only bookmark is in place before sign-in, so the first restore has something to
    // merge.
    store->putDocument(userPath("/bookmarks/cloud-b"),
                       {{"reference", CloudValue::Map{{"bookId", "exo"}, {"chapter", 3}, {"verse", "14"}}}});
    // Signing in by itself starts the first restore; no sync call is made.
    auth->setCurrentUser(anna);
    settle();

    ASSERT_GE(firstIndexOf("commit"), 0);
    // Six listings, all before the first commit: the pull reads everything before anything is
    // pushed.
    EXPECT_EQ(count("list "), 6);
    EXPECT_LT(lastIndexOf("list "), firstIndexOf("commit")) << qPrintable(store->calls().join('\n'));
    // Two local bookmarks plus the cloud one, and all three end up in the cloud.
    EXPECT_EQ(profiles->bookmarks().size(), 3) << "the cloud's bookmark merged in";
    EXPECT_EQ(store->documentPaths().filter("/bookmarks/").size(), 3) << "and the local ones pushed";
    EXPECT_EQ(sync->syncState().message, FirestoreSyncService::kSynced);
    // The last sync time comes from the manual clock, so it equals clock.now() exactly.
    EXPECT_EQ(sync->syncState().lastSyncTime, clock.now());

    // The key is restored now: an unforced restore reads and writes nothing.
    const qsizetype calls = store->calls().size();
    // Without force, a restore for a profile already restored in this session does nothing at all.
    EXPECT_EQ(runTask(sync->restoreForActiveProfile()), SyncResult::ok());
    EXPECT_EQ(store->calls().size(), calls);
}

TEST_F(Sync, ChangesArePushedTwoSecondsAfterTheLastOne)
{
    startSignedIn();
    const qsizetype before = store->calls().size();

    // Changes come at 0, 900 and 1800 ms; the clock ends at 2700 ms.
    for (int verse = 1; verse <= 3; ++verse) {
        runTask(profiles->addBookmark({"gen", 2, QString::number(verse)}));
        clock.advance(900ms);
    }
    // Now at 3799 ms, 1999 ms after the last change; the next millisecond reaches 2000 ms and
    // fires the push.
    clock.advance(1099ms);
    EXPECT_EQ(store->calls().size(), before) << "still within two seconds of the last change";
    clock.advance(1ms);
    settle();

    const QStringList pushed = store->calls().mid(before);
    // The push reads only the account document (one get) and lists nothing; listing belongs to
    // restores.
    EXPECT_EQ(pushed.filter("get ").size(), 1) << qPrintable(pushed.join('\n'));
    EXPECT_EQ(pushed.filter("list ").size(), 0);
    EXPECT_EQ(store->documentPaths().filter("/bookmarks/").size(), 3);
}

TEST_F(Sync, AChangeDuringAPushOrARestoreStartsNoPushOfItsOwn)
{
    startSignedIn();
    // A slow commit keeps each run open long enough to make a change while it is running.
    store->setDelay(StoreOp::commit, 250ms);
    auto push = [](FirestoreSyncService *sync, std::optional<SyncResult> *out) -> QCoro::Task<> {
        *out = co_await sync->syncToCloud();
    };
    auto restore = [](FirestoreSyncService *sync, std::optional<SyncResult> *out) -> QCoro::Task<> {
        *out = co_await sync->restoreForActiveProfile(true);
    };
    for (const bool restoring : {false, true}) {
        std::optional<SyncResult> result;
        (restoring ? restore : push)(sync.get(), &result);
        // "commit 1" is the account document write, the first commit of either run.
        waitFor([this] { return store->calls().last() == "commit 1"; }); // writing the account document

        runTask(profiles->addBookmark({"gen", 9, restoring ? "2" : "1"}));
        if (!restoring) {
            // A second push while one runs is refused, not queued.
            EXPECT_EQ(runTask(sync->syncToCloud()), SyncResult::failure("Sync already running"));
        }
        advanceUntil([&] { return result.has_value(); }, 250ms);
        EXPECT_EQ(result, SyncResult::ok());
        const qsizetype calls = store->calls().size();

        // 30 s pass with no store call: a change made during a run starts no debounce push of its
        // own.
        clock.advance(30s);
        settle();
        EXPECT_EQ(store->calls().size(), calls) << "the change waits for the next push or restore";
        // The restore sent the push row's bookmark, which was there when it started.
        EXPECT_EQ(store->documentPaths().filter("/bookmarks/").size(), restoring ? 1 : 0);
    }
    // The next change sends both.
    store->setDelay(StoreOp::commit, 0ms);
    runTask(profiles->addBookmark({"gen", 9, "3"}));
    clock.advance(2s);
    settle();
    // All three bookmarks go with the next debounced push once commits are fast again.
    EXPECT_EQ(store->documentPaths().filter("/bookmarks/").size(), 3);
}

TEST_F(Sync, ALocalChangeMadeWhileThePullReadsIsKept)
{
    startSignedIn();
    store->putDocument(userPath("/bookmarks/cloud-b"), {{"reference", CloudValue::Map{{"bookId", "exo"}, {"chapter", 3}, {"verse", "14"}}}});
    // Each listing takes one clock second, so the change below lands while the pull is still
    // reading.
    store->setDelay(StoreOp::list, 1s);
    std::optional<SyncResult> result;
    auto restore = [](FirestoreSyncService *sync, std::optional<SyncResult> *out) -> QCoro::Task<> {
        *out = co_await sync->restoreForActiveProfile(true);
    };
    const qsizetype lists = count("list ");
    restore(sync.get(), &result);
    // All six listings are in flight before the local change is made.
    waitFor([&] { return count("list ") == lists + 6; });
    runTask(profiles->addBookmark(kGen1));
    advanceUntil([&] { return result.has_value(); }, 500ms);

    EXPECT_EQ(result, SyncResult::ok());
    QStringList verses;
    for (const Bookmark &bookmark : profiles->bookmarks())
        verses << bookmark.reference.id();
    // The merge result keeps the change made during the read: local bookmark first, then the cloud
    // one, as the merge orders them.
    EXPECT_EQ(verses, (QStringList{"gen:1:1", "exo:3:14"}));
}

TEST_F(Sync, CommitsHoldAtMostTwoHundredSteps)
{
    startSignedIn();
    // Each bookmark is a step, and the settings document one more.
    struct Case {
        int bookmarks;
        QStringList dataCommits;
    };
    // 199 bookmarks plus the settings document make 200 steps, one commit. 200 bookmarks make 201
    // steps, split into 200 and 1.
    for (const Case &c : {Case{199, {"commit 200"}}, Case{200, {"commit 200", "commit 1"}}}) {
        ProfileData data;
        for (int i = 0; i < c.bookmarks; ++i)
            data.bookmarks << Bookmark::create({"psa", 119, QString::number(i + 1)});
        // Puts the bookmarks straight into the profile, without one change event per bookmark.
        runTask(profiles->applyMergedData(data));
        const qsizetype before = store->calls().size();
        EXPECT_EQ(runTask(sync->syncToCloud()), SyncResult::ok());
        // The account document's read and write come first.
        EXPECT_EQ(store->calls().mid(before), (QStringList{"get " + userPath(), "commit 1"} + c.dataCommits))
            << c.bookmarks;
    }
}

// A note deletion is pushed as one commit whose removal of the note is followed right away by its
// deletion record.
TEST_F(Sync, ADeletionIsADeleteAndASetInOneBatch)
{
    startSignedIn();
    const Note note = Note::create("text", "Title");
    runTask(profiles->addNote(note));
    EXPECT_TRUE(runTask(sync->syncToCloud()).success);
    ASSERT_TRUE(store->document(userPath("/notes/" + note.id)));

    runTask(profiles->deleteNote(note.id));
    EXPECT_TRUE(runTask(sync->syncToCloud()).success);

    const QList<CloudWrite> &writes = store->commits().last().writes();
    const auto remove = std::find_if(writes.begin(), writes.end(), [](const CloudWrite &w) {
        return w.kind == CloudWrite::Kind::remove;
    });
    ASSERT_NE(remove, writes.end());
    EXPECT_EQ(remove->path, userPath("/notes/" + note.id));
    // The record must come directly after the removal, in the same batch, so no other device sees
    // the note gone without its record.
    EXPECT_EQ((remove + 1)->path, userPath("/deletions/notes_" + note.id));
    EXPECT_FALSE(store->document(userPath("/notes/" + note.id)));
    // The record's itemId field carries the note's own id.
    EXPECT_EQ(store->document(userPath("/deletions/notes_" + note.id))->value("itemId"), CloudValue(note.id));
}

TEST_F(Sync, ACommitHeldEightSecondsStopsThePushWithTheWaitingText)
{
    startSignedIn();
    ProfileData data;
    // 250 bookmarks plus the settings document make more than 200 steps, so the push needs a
    // second batch.
    for (int i = 0; i < 250; ++i)
        data.bookmarks << Bookmark::create({"psa", 119, QString::number(i + 1)});
    runTask(profiles->applyMergedData(data));
    const qsizetype before = store->calls().size();
    // delayNext sets delays for upcoming commits in order: the account write answers at once, the
    // first data batch takes 60 s.
    store->delayNext(StoreOp::commit, 0ms);  // the account document
    store->delayNext(StoreOp::commit, 60s); // the first batch hangs

    std::optional<SyncResult> result;
    auto push = [](FirestoreSyncService *sync, std::optional<SyncResult> *out) -> QCoro::Task<> {
        *out = co_await sync->syncToCloud();
    };
    push(sync.get(), &result);
    waitFor([this] { return store->calls().last() == "commit 200"; });
    // At 7999 ms the push is still waiting; at 8000 ms it gives up with the waiting-for-network
    // text.
    clock.advance(7999ms);
    EXPECT_FALSE(result.has_value());
    clock.advance(1ms);
    waitFor([&] { return result.has_value(); });

    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, SyncResult::failure(WaitingForNetwork::kMessage));
    EXPECT_EQ(sync->syncState().message, WaitingForNetwork::kMessage);
    clock.advance(2min);
    settle();
    // After the timeout no later batch is sent, even after two more minutes.
    EXPECT_EQ(store->calls().mid(before), (QStringList{"get " + userPath(), "commit 1", "commit 200"}))
        << "no later batch is sent";

    // Online again: the next push sends everything.
    EXPECT_EQ(runTask(sync->syncToCloud()), SyncResult::ok());
    // The next push sends all 250 bookmarks; nothing from the stopped push counts as sent.
    EXPECT_EQ(store->documentPaths().filter("/bookmarks/").size(), 250);
}

TEST_F(Sync, AFailedReadFailsThePushWithTheDatabaseText)
{
    startSignedIn();
    // failNext fails one get only; the push reports the error's message text, not its code.
    store->failNext(StoreOp::get, CloudStoreError("unavailable", "The service is offline"));
    EXPECT_EQ(runTask(sync->syncToCloud()), SyncResult::failure("The service is offline"));
    EXPECT_EQ(sync->syncState().message, "The service is offline");
    // The failure was one-off, so the very next push succeeds.
    EXPECT_EQ(runTask(sync->syncToCloud()), SyncResult::ok());
}

TEST_F(Sync, ASilentReadFailsTheRestoreAtTheTimeLimitAndSyncGoesOn)
{
    // Listings answer only after nine minutes, far past the restore's time limit.
    store->setDelay(StoreOp::list, 9min);
    auth->setCurrentUser(anna);
    runTask(sync->initialize());
    waitFor([this] { return count("list ") == 6; });
    // 59 s after the reads began there is no message yet; at 60 s the restore fails.
    clock.advance(59s);
    EXPECT_EQ(sync->syncState().message, std::nullopt) << "still reading";
    clock.advance(1s);
    settle();

    ASSERT_TRUE(sync->syncState().message.has_value());
    EXPECT_TRUE(sync->syncState().message->contains("took too long")) << qPrintable(*sync->syncState().message);
    // The log line names the read that ran over the limit.
    EXPECT_TRUE(log.contains("Cloud sync failed: Reading users/"));
    EXPECT_EQ(count("commit"), 0) << "nothing is pushed after a failed pull";

    // The restore has ended: a local change is not ignored but starts a restore, which now works.
    store->setDelay(StoreOp::list, 0ms);
    const qsizetype lists = count("list ");
    // With the restore over, this change starts a fresh restore (six more listings), which then
    // pushes the bookmark.
    runTask(profiles->addBookmark(kGen1));
    settle();
    EXPECT_EQ(count("list "), lists + 6);
    EXPECT_EQ(store->documentPaths().filter("/bookmarks/").size(), 1);
}

TEST_F(Sync, RestoresRunInCallOrderAndAFailureDoesNotBreakTheChain)
{
    startSignedIn();
    // Only the first of the three restores' listings fails.
    store->failNext(StoreOp::list, CloudStoreError("unavailable", "first one fails"));
    QList<std::pair<int, SyncResult>> ended;
    auto restore = [](FirestoreSyncService *sync, int n, QList<std::pair<int, SyncResult>> *out) -> QCoro::Task<> {
        out->append({n, co_await sync->restoreForActiveProfile(true)});
    };
    // The three calls start before any has finished; each result is recorded as it ends.
    restore(sync.get(), 1, &ended);
    restore(sync.get(), 2, &ended);
    restore(sync.get(), 3, &ended);
    waitFor([&] { return ended.size() == 3; });

    ASSERT_EQ(ended.size(), 3);
    // Results come back in call order, and the failed first restore does not stop the second and
    // third.
    EXPECT_EQ(ended[0], std::pair(1, SyncResult::failure("first one fails")));
    EXPECT_EQ(ended[1], std::pair(2, SyncResult::ok()));
    EXPECT_EQ(ended[2], std::pair(3, SyncResult::ok()));
}

TEST_F(Sync, SwitchingProfileRestoresTheNewOneWithTheUsersData)
{
    startSignedIn();
    runTask(profiles->addBookmark(kGen1));
    // The debounce push sends the bookmark to the user's cloud before the switch.
    clock.advance(2s);
    settle();

    const UserProfile ben = runTask(profiles->createProfile("Ben")).profile;
    // Selecting another profile starts a restore for it with the same signed-in user.
    runTask(profiles->selectProfile(ben.id));
    settle();

    ASSERT_EQ(profiles->bookmarks().size(), 1) << "the user's cloud data merged into Ben's profile";
    EXPECT_EQ(profiles->bookmarks()[0].reference, kGen1);
}

TEST_F(Sync, EveryFiveMinutesARestoreRunsUntilSignOut)
{
    startSignedIn();
    const qsizetype lists = count("list ");
    // 300 s triggers one periodic restore, seen as six more listings.
    clock.advance(300s);
    settle();
    EXPECT_EQ(count("list "), lists + 6);

    auth->setCurrentUser(std::nullopt);
    settle();
    // Signing out stops every timer on the manual clock.
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(600s);
    // 600 more seconds bring no restore after sign-out.
    EXPECT_EQ(count("list "), lists + 6);
}

TEST_F(Sync, LinkingMarksTheProfileAndRestores)
{
    startSignedIn();
    // Moves the clock so linkedAt is clearly later than the sign-in time.
    clock.advance(5s);
    const qsizetype lists = count("list ");

    EXPECT_EQ(runTask(sync->linkLocalProfile()), LinkResult::ok());

    const UserProfile &profile = *profiles->activeProfile();
    EXPECT_EQ(profile.linkedAccountId, uid());
    EXPECT_EQ(profile.linkedAccountEmail, "anna@example.org");
    EXPECT_EQ(profile.linkedAt, clock.now());
    EXPECT_EQ(profiles->profiles()[0].linkedAccountId, uid()) << "saved in the list";
    const CloudValue::Map account = *store->document(userPath());
    // The account document lists the linked profile's id and records email and platform.
    EXPECT_EQ(account.value("linkedLocalProfiles"), CloudValue(CloudValue::Array{profileId()}));
    EXPECT_EQ(account.value("email"), CloudValue("anna@example.org"));
    EXPECT_EQ(account.value("platform"), CloudValue("linux"));
    // Linking ends with a forced restore, seen as six more listings.
    EXPECT_EQ(count("list "), lists + 6) << "a forced restore ran";

    // A failing listing makes the link fail with the store's message.
    store->failNext(StoreOp::list, CloudStoreError("permission-denied", "Missing or insufficient permissions."));
    EXPECT_EQ(runTask(sync->linkLocalProfile()), LinkResult::failure("Missing or insufficient permissions."));
}

// Lets a link run to its end on its own and tells when it has.
static QCoro::Task<> settleLink(QCoro::Task<LinkResult> link, std::shared_ptr<bool> done)
{
    co_await link;
    *done = true;
}

TEST_F(Sync, AServiceThatGoesWhileALinkRunsIsLeftAlone)
{
    // Gone at steps through the link: the account write, the pull's reads, the push.
    for (const int step : {0, 1, 2, 5, 9}) {
        SCOPED_TRACE(step);
        // A new service for each step; assigning it destroys the previous one.
        sync = std::make_unique<FirestoreSyncService>(profiles.get(), cloud.get());
        startSignedIn();
        const qsizetype before = store->calls().size();
        auto done = std::make_shared<bool>(false);
        settleLink(sync->linkLocalProfile(), done);
        // Waits until the link has made at least step store calls, or has already ended.
        ASSERT_TRUE(test::waitUntil([&] { return store->calls().size() >= before + step || *done; }));
        // Destroys the service while the link is still running.
        sync.reset();
        // The link task must still run to its end after its service is gone.
        ASSERT_TRUE(test::waitUntil([&] { return *done; }));
    }
}

TEST_F(Sync, AnAnonymousAccountHasNoEmailAndTheActiveProfilesName)
{
    // An anonymous account with no email and no providers.
    auth->setCurrentUser(CloudUser{"anon-1", std::nullopt, std::nullopt, false, true, {}});
    runTask(sync->initialize());
    settle();
    const CloudValue::Map account = *store->document("users/anon-1");
    EXPECT_EQ(account.value("email"), CloudValue());
    // With no name from the account, the account document takes the active profile's name.
    EXPECT_EQ(account.value("displayName"), CloudValue("Anna"));
    // createdAt is the manual clock's time in UTC.
    EXPECT_EQ(account.value("createdAt"), CloudValue(clock.nowUtc()));
}

TEST_F(Sync, OperationsAnswerWhyTheyCannotRun)
{
    // Offline mode: the cloud never started.
    FirestoreSyncService offline(profiles.get(), nullptr);
    runTask(offline.initialize());
    EXPECT_TRUE(log.contains("FirestoreSyncService initialization failed: "));
    EXPECT_EQ(runTask(offline.syncToCloud()).message, "Firestore not available");
    EXPECT_EQ(runTask(offline.pullFromCloud()).message, "Firestore not available");
    // A restore reports the missing sign-in rather than the missing cloud.
    EXPECT_EQ(runTask(offline.restoreForActiveProfile()).message, "Not authenticated");
    EXPECT_EQ(runTask(offline.linkLocalProfile()).message, "Firestore not available");

    // Nobody signed in.
    runTask(sync->initialize());
    EXPECT_FALSE(sync->isAuthenticated());
    EXPECT_EQ(runTask(sync->syncToCloud()).message, "Not authenticated");
    EXPECT_EQ(runTask(sync->pullFromCloud()).message, "Not authenticated");
    EXPECT_EQ(runTask(sync->restoreForActiveProfile()).message, "Not authenticated");
    EXPECT_EQ(runTask(sync->linkLocalProfile()).message, "Not authenticated");

    // Signed in without an active profile.
    auth->setCurrentUser(anna);
    settle();
    // Logging out of the profile service leaves no active profile while the user stays signed in.
    runTask(profiles->logout());
    EXPECT_EQ(runTask(sync->syncToCloud()).message, "No active profile data");
    EXPECT_EQ(runTask(sync->pullFromCloud()).message, "No active profile data");
    EXPECT_EQ(runTask(sync->restoreForActiveProfile()).message, "No active profile data");
    // Linking names the missing profile itself; the other three report missing profile data.
    EXPECT_EQ(runTask(sync->linkLocalProfile()).message, "No active profile");
    // Two commits in all, both from the restore at sign-in; none of the refused calls wrote.
    EXPECT_EQ(store->calls().filter("commit").size(), 2) << "only the restore at sign-in wrote";
}
