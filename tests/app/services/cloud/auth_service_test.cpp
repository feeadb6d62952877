/*
 * Tests the account service over a fake sign-in client and a fake store wired into a CloudApp,
 * together with free helpers it exposes: the email and password form check, the choice between
 * linking and creating, and the network-error test on message text. The Accounts fixture owns the
 * app and the service and records the user seen at each changed signal; start() initialises, waits
 * for the automatic anonymous sign-in and then clears that record. Tests program failures into the
 * fakes with failNext and read back call logs, stored documents, error strings and notification
 * counts. A service built without a cloud gives fixed not-configured answers, and several tests
 * destroy the service mid-call and require only that the call still ends.
 */
#include "app/platform/cloud/cloud_app.h"
#include "app/services/cloud/auth_service.h"
#include "tests/support/fake_auth_client.h"
#include "tests/support/fake_cloud_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ostrel;
using ostrel::test::FakeAuthClient;
using ostrel::test::FakeCloudStore;
using ostrel::test::LogCapture;
using ostrel::test::runTask;

namespace {

using AuthOp = FakeAuthClient::Op;

// One row per form input: the confirmation is compared only when creating, and expected holds the
// error code, or nullopt when the form passes.
struct FormCase {
    const char *name;
    QString confirmation;
    bool creating;
    QString email;
    QString password;
    std::optional<QString> expected;
};

// Worked cases: an email of only tabs and no-break spaces counts as blank; five password
// characters fail and six pass; with an empty email and a wrong confirmation, the missing-fields
// code wins over the mismatch.
const FormCase kFormCases[] = {
    {"BlankEmail", "secret1", true, " \t\u00a0", "secret1", "need-email-password"},
    {"FiveCharacterPassword", "12345", true, "ann@example.org", "12345", "need-email-password"},
    {"SixCharacterPasswordIsEnough", "", false, "ann@example.org", "123456", std::nullopt},
    {"CreatingWithAnotherConfirmation", "secret2", true, "ann@example.org", "secret1", "password-mismatch"},
    {"CreatingWithTheSameConfirmation", "secret1", true, "ann@example.org", "secret1", std::nullopt},
    {"SigningInIgnoresTheConfirmation", "other", false, "ann@example.org", "secret1", std::nullopt},
    {"MissingFieldsComeBeforeTheMismatch", "x", true, "", "secret1", "need-email-password"},
};

class FormCheck : public ::testing::TestWithParam<FormCase> {};

// A service over fake clients, as the app's root makes it when the cloud started.
struct Accounts : ::testing::Test {
    // Raw pointers kept after ownership of the fakes moves into cloud; they stay valid as long as
    // cloud lives.
    FakeAuthClient *auth = nullptr;
    FakeCloudStore *store = nullptr;
    std::unique_ptr<CloudApp> cloud;
    std::unique_ptr<AuthService> service;
    LogCapture log;
    // The user as the service saw it at each notification.
    QList<std::optional<CloudUser>> notified;

    void SetUp() override
    {
        auto fakeAuth = std::make_unique<FakeAuthClient>();
        auto fakeStore = std::make_unique<FakeCloudStore>();
        auth = fakeAuth.get();
        store = fakeStore.get();
        cloud = std::make_unique<CloudApp>("demo-project", std::move(fakeAuth), std::move(fakeStore));
        service = std::make_unique<AuthService>(cloud.get());
        // The lambda reads service->user() when the signal fires, so notified holds the state at
        // each notification, not the final state.
        QObject::connect(service.get(), &AuthService::changed, [this] { notified.append(service->user()); });
    }

    // Starts the service and lets the anonymous sign-in it starts finish.
    void start()
    {
        runTask(service->initialize());
        // initialize returns before the anonymous sign-in ends, so the helper polls until a user
        // appears.
        EXPECT_TRUE(test::waitUntil([this] { return service->user().has_value(); }));
        notified.clear();
    }
};

} // namespace

TEST_P(FormCheck, Answers)
{
    const FormCase &c = GetParam();
    EXPECT_EQ(emailPasswordFormError(c.confirmation, c.creating, c.email, c.password), c.expected);
}

// Each parameter's name becomes the test name suffix, so the names must stay valid identifiers
// without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, FormCheck, ::testing::ValuesIn(kFormCases),
                         [](const ::testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

// Only both arguments true gives linkAnonymous; any false gives createUser. The network test
// ignores case, accepts several phrasings and rejects the empty string.
TEST(AccountRoutines, CreatePathAndNetworkErrors)
{
    EXPECT_EQ(emailAccountCreatePath(true, true), EmailAccountCreatePath::linkAnonymous);
    EXPECT_EQ(emailAccountCreatePath(false, true), EmailAccountCreatePath::createUser);
    EXPECT_EQ(emailAccountCreatePath(true, false), EmailAccountCreatePath::createUser);
    EXPECT_EQ(emailAccountCreatePath(false, false), EmailAccountCreatePath::createUser);

    EXPECT_TRUE(looksLikeNetworkError("SocketException: Failed host lookup: 'example.org'"));
    EXPECT_TRUE(looksLikeNetworkError("FAILED HOST LOOKUP"));
    EXPECT_TRUE(looksLikeNetworkError("Connection closed before full header was received"));
    EXPECT_TRUE(looksLikeNetworkError("Error: connection timed out"));
    EXPECT_FALSE(looksLikeNetworkError("wrong-password"));
    EXPECT_FALSE(looksLikeNetworkError(""));
}

// A default-built service has no cloud: initialize notifies once, and every later call answers
// with a fixed text and notifies nobody.
TEST(AccountsOffline, EveryOperationAnswersNotConfigured)
{
    AuthService service;
    int notifications = 0;
    QObject::connect(&service, &AuthService::changed, [&] { ++notifications; });
    runTask(service.initialize());
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(service.config(), FirebaseConfig::notConfigured());
    EXPECT_EQ(service.config().message,
              "Firebase configuration not found. To enable account linking, add firebase_options with your project "
              "configuration.");

    EXPECT_EQ(runTask(service.signInWithEmailPassword("ann@example.org", "secret1")).error, "Firebase is not configured.");
    EXPECT_EQ(runTask(service.createAccount("ann@example.org", "secret1", "Ann")).error, "Firebase is not configured.");
    EXPECT_EQ(runTask(service.sendPasswordResetEmail("ann@example.org")), "unavailable");
    const AuthResult deletion = runTask(service.deleteAccount());
    EXPECT_FALSE(deletion.success);
    EXPECT_EQ(deletion.error, "Not available");
    EXPECT_EQ(notifications, 1); // unconfigured operations notify nobody
    EXPECT_FALSE(service.user().has_value());
}

TEST_F(Accounts, StartSignsInAnonymouslyWhenNobodyIs)
{
    runTask(service->initialize());
    ASSERT_TRUE(test::waitUntil([this] { return service->user().has_value(); }));
    EXPECT_EQ(service->config(), FirebaseConfig::configured("demo-project"));
    ASSERT_TRUE(service->user().has_value());
    EXPECT_TRUE(service->user()->isAnonymous);
    // A fresh client restores no session, so the service falls through to an anonymous sign-in.
    EXPECT_EQ(auth->calls(), (QStringList{"restoreSession", "signInAnonymously"}));
    EXPECT_TRUE(log.contains("AuthService initialized: projectId=demo-project"));
    // The end of initialize, the sign-in state event, and the end of the attempt.
    ASSERT_GE(notified.size(), 2);
    // The first notification comes at the end of initialize, before the sign-in has produced a
    // user.
    EXPECT_FALSE(notified.first().has_value());
    EXPECT_EQ(notified.last(), service->user());
}

// A restored session leaves the service with that user and no anonymous sign-in call.
TEST_F(Accounts, StartKeepsTheUserOfAnEarlierRun)
{
    const CloudUser ann = auth->addAccount("ann@example.org", "secret1");
    auth->setStoredUser(ann);
    start();
    EXPECT_EQ(service->user(), ann);
    EXPECT_FALSE(auth->calls().contains("signInAnonymously"));
}

// A failed anonymous sign-in is logged by its code but keeps the cloud configured, so deletion
// answers "No account" rather than the unconfigured "Not available".
TEST_F(Accounts, FailedAnonymousSignInIsLoggedWithItsCode)
{
    auth->failNext(AuthOp::signInAnonymously, AuthError("network-request-failed", "Host example.org not found"));
    runTask(service->initialize());
    EXPECT_TRUE(test::waitUntil([this] { return log.contains("Anonymous sign-in skipped: "); }));
    EXPECT_TRUE(log.lines().contains("Anonymous sign-in skipped: network-request-failed"));
    EXPECT_FALSE(service->user().has_value());
    EXPECT_TRUE(service->config().isConfigured);

    // Nobody is signed in, so deletion has no account to delete.
    EXPECT_EQ(runTask(service->deleteAccount()).error, "No account");
}

// A cloud error during session restore yields the "initialization failed" message, any other
// exception the "not configured" one; either way later calls give the unconfigured answers.
TEST_F(Accounts, FailedStartLeavesTheCloudNotConfigured)
{
    struct Row {
        std::exception_ptr error;
        QString message;
        QString line;
    };
    const Row rows[] = {
        {std::make_exception_ptr(CloudError("internal", "keychain broke")), "Firebase initialization failed: keychain broke",
         "AuthService Firebase error: keychain broke"},
        {std::make_exception_ptr(std::runtime_error("boom")), "Firebase not configured: boom", "AuthService init error: boom"},
    };
    for (const Row &row : rows) {
        auth->failNext(AuthOp::restoreSession, row.error);
        runTask(service->initialize());
        EXPECT_FALSE(service->config().isConfigured);
        EXPECT_EQ(service->config().message, row.message);
        EXPECT_TRUE(log.lines().contains(row.line)) << row.line.toStdString();
        EXPECT_EQ(runTask(service->signInWithEmailPassword("a@example.org", "secret1")).error, "Firebase is not configured.");
        EXPECT_EQ(runTask(service->deleteAccount()).error, "Not available");
    }
}

// While anonymous, creating links the email to the current user, so the uid stays the same and no
// createUser call is made.
TEST_F(Accounts, CreatingWhileAnonymousLinksAndKeepsTheUid)
{
    start();
    const QString anonymousUid = service->user()->uid;

    const AuthResult result = runTask(service->createAccount("ann@example.org", "secret1", "Ann"));

    ASSERT_TRUE(result.success) << result.error.value_or("").toStdString();
    ASSERT_TRUE(result.user.has_value());
    EXPECT_EQ(result.user->uid, anonymousUid);
    EXPECT_EQ(result.user->email, "ann@example.org");
    EXPECT_EQ(result.user->displayName, "Ann");
    EXPECT_FALSE(result.user->isAnonymous);
    EXPECT_EQ(service->user(), result.user);
    EXPECT_TRUE(auth->calls().contains("linkEmail ann@example.org"));
    EXPECT_FALSE(auth->calls().contains("createUser ann@example.org"));
    // Notified at the start (still anonymous) and at the end (the linked user).
    ASSERT_EQ(notified.size(), 2);
    EXPECT_TRUE(notified[0]->isAnonymous);
    EXPECT_EQ(notified[1], result.user);
}

// A user who already has an email is not linked; a new account with a different uid replaces them.
TEST_F(Accounts, CreatingWhileSignedInWithEmailMakesANewUser)
{
    const CloudUser bob = auth->addAccount("bob@example.org", "secret1");
    auth->setStoredUser(bob);
    start();

    const AuthResult result = runTask(service->createAccount("ann@example.org", "secret1", "Ann"));

    ASSERT_TRUE(result.success);
    EXPECT_NE(result.user->uid, bob.uid);
    EXPECT_EQ(service->user()->email, "ann@example.org");
    EXPECT_TRUE(auth->calls().contains("createUser ann@example.org"));
}

TEST_F(Accounts, SignInReplacesTheAnonymousUser)
{
    const CloudUser ann = auth->addAccount("ann@example.org", "secret1");
    start();
    const AuthResult result = runTask(service->signInWithEmailPassword("ann@example.org", "secret1"));
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.user, ann);
    EXPECT_EQ(service->user(), ann);
    EXPECT_TRUE(notified.first()->isAnonymous);
    EXPECT_EQ(notified.last(), ann);
}

// Error mapping shared by sign-in, create and reset: a sign-in error's code is returned as is,
// network-like text under any code or plain exception becomes network-request-failed, and any
// other exception gives its own text.
TEST_F(Accounts, SignInCreateAndResetErrorTexts)
{
    struct Row {
        const char *name;
        std::exception_ptr error;
        QString expected;
    };
    const Row rows[] = {
        {"CodeOfTheService", std::make_exception_ptr(AuthError("wrong-password", "INVALID_PASSWORD")), "wrong-password"},
        {"NetworkCode", std::make_exception_ptr(AuthError("network-request-failed", "")), "network-request-failed"},
        {"NetworkInTheMessage", std::make_exception_ptr(AuthError("internal-error", "Connection refused")),
         "network-request-failed"},
        {"HostLookupInAnyCase", std::make_exception_ptr(std::runtime_error("SocketException: Failed Host Lookup: 'x'")),
         "network-request-failed"},
        {"OtherErrorGivesItsText", std::make_exception_ptr(std::runtime_error("disk full")), "disk full"},
    };
    start();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auth->failNext(AuthOp::signInEmail, row.error);
        notified.clear();
        const AuthResult signIn = runTask(service->signInWithEmailPassword("ann@example.org", "secret1"));
        EXPECT_FALSE(signIn.success);
        EXPECT_EQ(signIn.error, row.expected);
        EXPECT_EQ(notified.size(), 2); // at the start and at the end

        // Create goes through linkEmail here because the user is still anonymous after each failed
        // sign-in.
        auth->failNext(AuthOp::linkEmail, row.error);
        EXPECT_EQ(runTask(service->createAccount("ann@example.org", "secret1", "Ann")).error, row.expected);

        auth->failNext(AuthOp::sendPasswordReset, row.error);
        EXPECT_EQ(runTask(service->sendPasswordResetEmail("ann@example.org")), row.expected);
    }
    // None of the failures replaced the anonymous user.
    EXPECT_TRUE(service->user()->isAnonymous);
}

TEST_F(Accounts, ResetMailGoesToTheTrimmedAddress)
{
    start();
    // No error means the mail was sent, and the fake records the address with spaces and newline
    // trimmed.
    EXPECT_EQ(runTask(service->sendPasswordResetEmail("  ann@example.org \n")), std::nullopt);
    EXPECT_EQ(auth->resetMailsSent(), QStringList{"ann@example.org"});
}

// Seeds seven documents in the user's subcollections, the user document, syncMeta, another user's
// note and the admin document; only the last two must remain.
TEST_F(Accounts, DeletionEmptiesTheUsersCloudDataThenDeletesTheUser)
{
    start();
    const QString uid = service->user()->uid;
    const QString user = "users/" + uid;
    for (const QString &path : {user, user + "/bookmarks/b1", user + "/bookmarks/b2", user + "/notes/n1",
                                user + "/readingPosition/current", user + "/settings/preferences",
                                user + "/readingMarks/gen:1", user + "/deletions/notes_n0", "syncMeta/" + uid,
                                QString("users/someone-else/notes/n1"), QString("admins/") + uid})
        store->putDocument(path, {{"x", 1}});
    notified.clear();

    const AuthResult result = runTask(service->deleteAccount());

    ASSERT_TRUE(result.success) << result.error.value_or("").toStdString();
    EXPECT_EQ(store->documentPaths(), (QStringList{"admins/" + uid, "users/someone-else/notes/n1"}));
    QStringList reads;
    // section('/', -1) keeps the collection name after the last slash of each list call;
    // underlines and memos are listed even though nothing was seeded there.
    for (const QString &call : store->calls()) {
        if (call.startsWith("list "))
            reads.append(call.section('/', -1));
    }
    EXPECT_EQ(reads, (QStringList{"bookmarks", "underlines", "memos", "notes", "deletions", "readingPosition",
                                  "settings", "readingMarks"}));
    // One document per commit, the account document and syncMeta last.
    ASSERT_EQ(store->commits().size(), 9);
    for (const CloudWriteBatch &batch : store->commits())
        EXPECT_EQ(batch.size(), 1);
    EXPECT_EQ(store->commits()[7].writes()[0].path, user);
    EXPECT_EQ(store->commits()[8].writes()[0].path, QString("syncMeta/" + uid));
    EXPECT_FALSE(auth->hasAccount(uid));
    EXPECT_FALSE(service->user().has_value());
    EXPECT_FALSE(notified.isEmpty());
    // No new anonymous session until the next start.
    test::drainEvents(20);
    EXPECT_FALSE(auth->currentUser().has_value());
}

// Cloud data is deleted before the user, so a refused user deletion still leaves the store empty
// while the same user stays signed in.
TEST_F(Accounts, DeletionWithAnOldSignInKeepsTheUserButNotTheData)
{
    start();
    const CloudUser user = *service->user();
    store->putDocument("users/" + user.uid + "/notes/n1", {{"title", "A"}});
    auth->failNext(AuthOp::deleteUser, AuthError("requires-recent-login", "CREDENTIAL_TOO_OLD_LOGIN_AGAIN"));

    const AuthResult result = runTask(service->deleteAccount());

    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.error, "requires-recent-login");
    EXPECT_TRUE(store->documentPaths().isEmpty());
    EXPECT_EQ(service->user(), user);
    EXPECT_EQ(auth->currentUser(), user);
}

// Deletion maps errors differently from sign-in: a sign-in error gives its message, or its code
// when the message is empty, network-like text is not rewritten, and a store failure during
// listing gives its message. The user stays signed in after each failure.
TEST_F(Accounts, DeletionErrorTexts)
{
    struct Row {
        const char *name;
        FakeAuthClient::Op authOp;
        std::optional<FakeCloudStore::Op> storeOp;
        std::exception_ptr error;
        QString expected;
    };
    const Row rows[] = {
        {"AuthErrorWithoutMessageGivesItsCode", AuthOp::deleteUser, std::nullopt,
         std::make_exception_ptr(AuthError("user-disabled", "")), "user-disabled"},
        {"AuthErrorGivesItsMessage", AuthOp::deleteUser, std::nullopt,
         std::make_exception_ptr(AuthError("user-disabled", "USER_DISABLED")), "USER_DISABLED"},
        {"NetworkLikeTextStaysAsItIs", AuthOp::deleteUser, std::nullopt,
         std::make_exception_ptr(std::runtime_error("Failed host lookup")), "Failed host lookup"},
        {"DatabaseErrorGivesItsMessage", AuthOp::deleteUser, FakeCloudStore::Op::list,
         std::make_exception_ptr(CloudStoreError("permission-denied", "Missing or insufficient permissions.")),
         "Missing or insufficient permissions."},
    };
    start();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.storeOp)
            store->failNext(*row.storeOp, row.error);
        else
            auth->failNext(row.authOp, row.error);
        const AuthResult result = runTask(service->deleteAccount());
        EXPECT_FALSE(result.success);
        EXPECT_EQ(result.error, row.expected);
        EXPECT_TRUE(service->user().has_value());
    }
}

// Client sign-in state events update the service user at once, one notification each for setting
// and clearing.
TEST_F(Accounts, SignInStateEventsFollowTheClient)
{
    start();
    const CloudUser ann = auth->addAccount("ann@example.org", "secret1");
    auth->setCurrentUser(ann);
    EXPECT_EQ(service->user(), ann);
    auth->setCurrentUser(std::nullopt);
    EXPECT_FALSE(service->user().has_value());
    EXPECT_EQ(notified.size(), 2);
}

// Lets a call run to its end on its own and tells when it has.
QCoro::Task<> settle(QCoro::Task<> call, std::shared_ptr<bool> done)
{
    co_await call;
    *done = true;
}

// The service goes with its app: a call still waiting on the client ends without touching it.
TEST_F(Accounts, CallsThatOutliveTheServiceLeaveItAlone)
{
    // Each call is held in a local before co_await, so it starts before the wrapping lambda first
    // suspends.
    struct Case {
        const char *name;
        bool started;
        std::function<QCoro::Task<>(AuthService *)> call;
    };
    const QList<Case> cases{
        {"start", false, [](AuthService *s) { return s->initialize(); }},
        {"create", true,
         [](AuthService *s) -> QCoro::Task<> {
             auto creating = s->createAccount("bob@example.org", "secret2", "Bob");
             co_await creating;
         }},
        {"sign in", true,
         [](AuthService *s) -> QCoro::Task<> {
             auto signingIn = s->signInWithEmailPassword("ann@example.org", "secret1");
             co_await signingIn;
         }},
        {"delete", true,
         [](AuthService *s) -> QCoro::Task<> {
             auto deleting = s->deleteAccount();
             co_await deleting;
         }},
    };
    auth->addAccount("ann@example.org", "secret1");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a new service destroys the previous one; "start" begins uninitialised so
        // initialize itself is the call that outlives the service.
        service = std::make_unique<AuthService>(cloud.get());
        if (c.started)
            start();
        auto done = std::make_shared<bool>(false);
        settle(c.call(service.get()), done);
        // The service goes while its call may still be waiting on the client; the call must still
        // end.
        service.reset();
        ASSERT_TRUE(test::waitUntil([&] { return *done; }));
    }
}

TEST_F(Accounts, AnAnonymousSignInThatOutlivesTheServiceLeavesItAlone)
{
    auth->closeGate(FakeAuthClient::Op::signInAnonymously); // the sign-in outlasts the service
    runTask(service->initialize());                         // starts the sign-in and leaves it running
    ASSERT_TRUE(auth->calls().contains("signInAnonymously"));
    EXPECT_FALSE(auth->currentUser().has_value());
    service.reset();
    // Opening the gate lets the held sign-in finish on the client after the service is gone; the
    // client still ends up with a user.
    auth->openGate(FakeAuthClient::Op::signInAnonymously);
    EXPECT_TRUE(test::waitUntil([this] { return auth->currentUser().has_value(); }));
}
