// The cloud services over the REST clients, against stand-ins on loopback: what a push
// writes after the first one, what an account deletion deletes, and what a broken token
// answer leaves in messages and logs.

#include "app/platform/cloud/cloud_app.h"
#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/rest_auth_client.h"
#include "app/platform/cloud/rest_cloud_store.h"
#include "app/services/bible/bible_service.h"
#include "app/services/cloud/auth_service.h"
#include "app/services/cloud/firestore_sync_service.h"
#include "app/services/profiles/profile_service.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/log_capture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/memory_session_store.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace std::chrono_literals;
using ostrel::test::FakeAuthClient;
using ostrel::test::LogCapture;
using ostrel::test::ManualClock;
using ostrel::test::runTask;
using ostrel::test::StandInDatabase;
using ostrel::test::StandInReply;
using ostrel::test::StandInRequest;
using ostrel::test::StandInServer;

namespace {

// The signed-in account of every Device; its uid is the users/uid-anna subtree that writtenSince
// strips from document names.
const CloudUser kAnna{"uid-anna", QString("anna@example.org"), std::nullopt, true, false, {"password"}};
// Prefix of every document name in a commit body; "demo" matches the project id given to CloudApp
// and the options. Removing it leaves a path from the database root.
const QString kDocuments = "projects/demo/databases/(default)/documents/";

// One installation signed in as Anna, syncing through the REST client; its first restore
// (the full push of the session) has run.
struct Device {
    // Declared before profiles, so the directory exists before profiles(dir.path(), …) runs and is
    // removed only after profiles is gone.
    QTemporaryDir dir;
    ProfileService profiles;
    // cloud is declared before sync, so sync, which keeps a raw pointer to cloud, is destroyed
    // first.
    std::unique_ptr<CloudApp> cloud;
    std::unique_ptr<FirestoreSyncService> sync;

    Device(BibleService *bible, StandInDatabase &database) : profiles(dir.path(), bible)
    {
        // The store keeps auth.get(); moving the unique_ptr into CloudApp later does not move the
        // object, so that pointer stays valid.
        auto auth = std::make_unique<FakeAuthClient>();
        auth->setCurrentUser(kAnna);
        // Each device gets its own HTTP client, but all of them point at the same database's
        // options, so two devices share one cloud.
        auto store = std::make_unique<RestCloudStore>(database.options(), std::make_shared<CloudHttp>(), auth.get());
        cloud = std::make_unique<CloudApp>("demo", std::move(auth), std::move(store));
        sync = std::make_unique<FirestoreSyncService>(&profiles, cloud.get());
        // Profile creation and selection come before sync->initialize, so the restore below has an
        // active profile to fill and push.
        runTask(profiles.initialize());
        const UserProfile profile = runTask(profiles.createProfile("Anna")).profile;
        runTask(profiles.selectProfile(profile.id));
        runTask(sync->initialize());
        // A forced-free restore at start runs the session's full push; later pushes in these tests
        // should send only what changed after it.
        EXPECT_TRUE(runTask(sync->restoreForActiveProfile()).success);
    }
    ~Device()
    {
        // No new work after dispose; the wait makes sure no request is still running when the
        // profile and cloud objects are destroyed.
        sync->dispose();
        EXPECT_TRUE(test::waitUntil([this] { return !sync->isBusy(); }));
    }
};

struct DeltaPush : ::testing::Test {
    ManualClock clock;
    MemoryAssetSource assets;
    // One Bible service shared by every Device a test builds, fed from in-memory assets.
    BibleService bible{&assets};
    StandInDatabase database;

    // The number of requests the server has seen so far; tests take it as a starting index for
    // writtenSince.
    qsizetype requestCount() { return database.server().requests().size(); }

    // The documents the commits since request `from` wrote, in order, each as "set <path>" or
    // "delete <path>" below users/uid-anna.
    QStringList writtenSince(qsizetype from)
    {
        QStringList out;
        const QList<StandInRequest> &requests = database.server().requests();
        for (qsizetype i = from; i < requests.size(); ++i) {
            // Reads and listings are skipped; only commit requests carry writes.
            if (!requests[i].path.endsWith(":commit"))
                continue;
            const Json body = requests[i].json();
            for (const Json &write : body["writes"]) {
                // A write object with a "delete" key removes a document; any other write sets the
                // document named in update.name.
                const bool removes = write.contains("delete");
                const QString name = qs(removes ? write["delete"].get<std::string>()
                                                : write["update"]["name"].get<std::string>());
                // Example: ".../documents/users/uid-anna/underlines/u1" becomes "/underlines/u1",
                // and the account document itself becomes the empty path, giving "set ".
                out << (removes ? "delete " : "set ") + name.mid(kDocuments.size()).remove("users/uid-anna");
            }
        }
        return out;
    }
};

} // namespace

TEST_F(DeltaPush, AChangeWritesItsOwnDocumentAndTheAccountDocumentOnly)
{
    Device a(&bible, database);
    runTask(a.profiles.addBookmark({"gen", 1, "1"}));
    runTask(a.profiles.addNote(Note::create("Words", "Title")));
    // The first push after setup may send the earlier items; the request count is taken after it,
    // so only the underline's push is measured.
    ASSERT_EQ(runTask(a.sync->syncToCloud()), SyncResult::ok());

    const qsizetype before = requestCount();
    runTask(a.profiles.addUnderline({"psa", 23, "1"}, HighlightColor::green));
    ASSERT_EQ(runTask(a.sync->syncToCloud()), SyncResult::ok());

    const Underline underline = a.profiles.underlines().last();
    // Exactly two writes: the account document, then the one new underline. Nothing already pushed
    // is sent again.
    EXPECT_EQ(writtenSince(before), (QStringList{"set ", "set /underlines/" + underline.id}));
    EXPECT_TRUE(database.document("users/uid-anna/underlines/" + underline.id));

    // A deletion sends the delete and its record, nothing else.
    const qsizetype beforeDeletion = requestCount();
    runTask(a.profiles.removeUnderline({"psa", 23, "1"}));
    ASSERT_EQ(runTask(a.sync->syncToCloud()), SyncResult::ok());
    // Three writes in this order: the account document, the removal of the underline, and its
    // deletion record, named collection_id.
    EXPECT_EQ(writtenSince(beforeDeletion), (QStringList{"set ", "delete /underlines/" + underline.id,
                                                        "set /deletions/underlines_" + underline.id}));
}

TEST_F(DeltaPush, AFailedPushFollowedByAChangeResendsBoth)
{
    Device a(&bible, database);
    runTask(a.profiles.addBookmark({"gen", 1, "1"}));
    const QString first = a.profiles.bookmarks().last().id;
    // The account document goes through; the commit with the bookmark is refused.
    database.server().replyToNext([](const StandInRequest &request) { return request.body.contains("/bookmarks/"); },
                                  StandInReply::ofJson(R"({"error": {"code": 503, "message": "Try again later",
                                                         "status": "UNAVAILABLE"}})", 503));
    // The message of the error body becomes the failure text of the push.
    EXPECT_EQ(runTask(a.sync->syncToCloud()), SyncResult::failure("Try again later"));
    // The refused commit wrote nothing, so the first bookmark is not in the database.
    EXPECT_FALSE(database.document("users/uid-anna/bookmarks/" + first));

    runTask(a.profiles.addBookmark({"gen", 1, "2"}));
    const QString second = a.profiles.bookmarks().last().id;
    const qsizetype before = requestCount();
    // The second push must still carry the first bookmark: a failed push does not count its items
    // as sent.
    ASSERT_EQ(runTask(a.sync->syncToCloud()), SyncResult::ok());

    const QStringList written = writtenSince(before);
    EXPECT_TRUE(written.contains("set /bookmarks/" + first)) << qPrintable(written.join('\n'));
    EXPECT_TRUE(written.contains("set /bookmarks/" + second)) << qPrintable(written.join('\n'));
    EXPECT_TRUE(database.document("users/uid-anna/bookmarks/" + first));
    EXPECT_TRUE(database.document("users/uid-anna/bookmarks/" + second));
}

TEST_F(DeltaPush, ARestoreDoesNotPushBackWhatItBrought)
{
    // Two devices on the same database and account; B writes, A reads.
    Device a(&bible, database);
    Device b(&bible, database);
    runTask(b.profiles.addBookmark({"exo", 3, "14"}));
    Handwriting ink;
    // A note with ink, so the restore carries a nested stroke structure too.
    ink.strokes = {InkStroke{0xFFE91E63, 2.5, "stylus", {{0.25, 0.5, 0.75}, {0.5, 0.5}}}};
    runTask(b.profiles.addNote(Note::create("From B\n", "From B", {.ink = ink})));
    runTask(b.profiles.setChapterRead("exo", 3, true));
    ASSERT_EQ(runTask(b.sync->syncToCloud()), SyncResult::ok());

    const qsizetype before = requestCount();
    // Forced restore on A; true is passed because A's session restore already ran in its
    // constructor.
    ASSERT_EQ(runTask(a.sync->restoreForActiveProfile(true)), SyncResult::ok());
    ASSERT_EQ(a.profiles.bookmarks().size(), 1);
    ASSERT_EQ(a.profiles.notes().size(), 1);
    // The items the restore brought in count as already in the cloud; only the account document is
    // written.
    EXPECT_EQ(writtenSince(before), QStringList{"set "}) << "only the account document";

    // The next change on A sends that change alone.
    const qsizetype beforeChange = requestCount();
    runTask(a.profiles.addBookmark({"gen", 1, "1"}));
    ASSERT_EQ(runTask(a.sync->syncToCloud()), SyncResult::ok());
    // After the restore, A's next push sends only the new bookmark, not the items it pulled.
    EXPECT_EQ(writtenSince(beforeChange), (QStringList{"set ", "set /bookmarks/" + a.profiles.bookmarks().last().id}));
}

// An account deletion deletes what the user's own collections hold, as the layout names
// them; whatever else a listing answer names is skipped and logged.
TEST(AccountDeletionOverRest, DeletesOnlyTheUsersOwnDocuments)
{
    // Captures log lines for the whole test, so the skip message can be checked and searched for
    // other users' ids.
    LogCapture log;
    StandInServer server;
    const QString root = "/v1/projects/demo/databases/(default)/documents";
    QStringList deleted;
    // Commits record the names of the documents they delete. The listing of users/u1/bookmarks
    // returns one page naming seven documents, and every other request gets an empty object.
    server.setHandler([&](const StandInRequest &request) {
        if (request.path == root + ":commit") {
            const Json body = request.json();
            for (const Json &write : body["writes"])
                deleted << qs(write["delete"].get<std::string>()).mid(kDocuments.size());
            return StandInReply::ofJson(R"({"writeResults": [{}]})");
        }
        if (request.path != root + "/users/u1/bookmarks")
            return StandInReply::ofJson("{}");
        Json documents = Json::array();
        // Only the first path is a direct child of users/u1/bookmarks. The other six are another
        // user's document, other top-level collections, the user document itself, a nested
        // subcollection and a lookalike collection name.
        for (const char *path : {"users/u1/bookmarks/b1", "users/other-user/bookmarks/stolen", "admins/u1",
                                 "syncMeta/other-user", "users/u1", "users/u1/bookmarks/b1/replies/r1",
                                 "users/u1/bookmarksX/b2"}) {
            Json document = Json::object();
            document["name"] = ss(kDocuments + path);
            documents.push_back(document);
        }
        Json page = Json::object();
        page["documents"] = documents;
        return StandInReply{200, json::dump(page), false};
    });
    CloudOptions options;
    options.apiKey = "key";
    options.projectId = "demo";
    // Sign-in, token and database requests all go to the local server.
    options.authUrl = options.tokenUrl = options.databaseUrl = server.url();
    auto auth = std::make_unique<FakeAuthClient>();
    CloudUser user;
    user.uid = "u1";
    user.email = "ann@example.org";
    // Only uid and email are set; the deletion works from the uid.
    auth->setCurrentUser(user);
    auto store = std::make_unique<RestCloudStore>(options, std::make_shared<CloudHttp>(), auth.get());
    CloudApp cloud("demo", std::move(auth), std::move(store));
    AuthService accounts(&cloud);
    runTask(accounts.initialize());

    const AuthResult result = runTask(accounts.deleteAccount());

    EXPECT_TRUE(result.success) << result.error.value_or("").toStdString();
    // b1 comes from the listing; users/u1 and syncMeta/u1 come from the layout, even though
    // users/u1 was listed and counted as skipped.
    EXPECT_EQ(deleted, (QStringList{"users/u1/bookmarks/b1", "users/u1", "syncMeta/u1"}));
    // Six of the seven listed names are skipped: the log gives only their count and the collection
    // path, not the names.
    EXPECT_TRUE(log.contains("Account deletion skipped 6 listed documents outside users/u1/bookmarks"))
        << qPrintable(log.lines().join('\n'));
    // No log line may repeat a name from another user's tree.
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains("other-user") || line.contains("stolen")) << line.toStdString();
}

// A token answer that breaks off or does not parse ends the sync with a message that names
// the token request and the kind of failure; no byte of the answer reaches a message or a
// log line.
TEST(BrokenTokenAnswer, LeavesNoPartOfTheTokenInAnyMessageOrLogLine)
{
    // A token answer that stops inside the refresh token string; "LEAKED" marks every byte that
    // must not show up later.
    const QByteArray partial = R"({"access_token": "ya29.LEAKED-ID-TOKEN", "expires_in": "3600", "refresh_token": "1//LEAKED)";
    struct Row {
        const char *name;
        StandInReply reply;
        QString message;
    };
    // cutOff announces a length 300 bytes larger than what it sends. closeDelimited ends the body
    // by closing the connection, so the body is complete as sent but is not valid JSON.
    const Row rows[] = {
        {"ClosedBeforeTheAnnouncedLength", StandInReply::cutOff(partial, partial.size() + 300),
         "The token request failed: connection closed before the whole answer arrived"},
        {"EndedByClosingTheConnection", StandInReply::closeDelimited(partial),
         "Malformed answer of the authentication service to the token request: not JSON"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        StandInServer server;
        server.setHandler([&](const StandInRequest &request) {
            // Only the token endpoint answers badly; every other path returns an empty object.
            return request.path == "/v1/token" ? row.reply : StandInReply::ofJson("{}");
        });
        CloudOptions options;
        options.apiKey = "key";
        options.projectId = "demo";
        options.authUrl = options.tokenUrl = options.databaseUrl = server.url();
        // A stored session starts the auth client signed in with a refresh token, so the first
        // cloud read has to ask the token endpoint for an access token.
        auto sessions = std::make_unique<test::MemorySessionStore>();
        sessions->session = StoredSession{"1//LEAKED-REFRESH-TOKEN", kAnna};
        // One HTTP client shared by auth and store, as in the real wiring, so the token request
        // and the data reads go through the same client.
        auto http = std::make_shared<CloudHttp>();
        auto auth = std::make_unique<RestAuthClient>(options, http, std::move(sessions));
        auto store = std::make_unique<RestCloudStore>(options, http, auth.get());
        CloudApp cloud("demo", std::move(auth), std::move(store));
        MemoryAssetSource assets;
        BibleService bible(&assets);
        QTemporaryDir dir;
        ProfileService profiles(dir.path(), &bible);
        runTask(profiles.initialize());
        const UserProfile profile = runTask(profiles.createProfile("Anna")).profile;
        runTask(profiles.selectProfile(profile.id));
        AuthService accounts(&cloud);
        runTask(accounts.initialize());
        // Signed in from the stored session before any token has been fetched.
        ASSERT_TRUE(accounts.user().has_value());
        FirestoreSyncService sync(&profiles, &cloud);

        // No restore is called explicitly here; the restore that initialize starts fails on the
        // broken token answer.
        runTask(sync.initialize()); // starts the first restore, whose reads need a token
        // Waits for the state to carry a message, not only for the service to go idle.
        EXPECT_TRUE(test::waitUntil([&] { return !sync.isBusy() && sync.syncState().message.has_value(); }));
        sync.dispose();

        // Each row's message names the token request and the kind of break, and contains none of
        // the answer's bytes.
        EXPECT_EQ(sync.syncState().message, row.message);
        EXPECT_TRUE(log.contains("Cloud sync failed: " + row.message)) << qPrintable(log.lines().join('\n'));
        for (const QString &line : log.lines())
            EXPECT_FALSE(line.contains("LEAKED")) << line.toStdString();
        // The broken answer fails the sync only; the account stays signed in.
        EXPECT_TRUE(accounts.user().has_value()) << "a broken answer signs nobody out";
    }
}
