/*
 * Drives the REST authentication client against a server that answers queued replies in order and
 * records each request, so every test checks both what the client sends and what it makes of the
 * answer. The fixture builds a client whose auth, token and database addresses all point at that
 * server, with an in-memory session store the test reads back and a counter of auth state changes.
 * Tests queue replies before the call that consumes them, and request(n) counts every request the
 * server has seen, so a prior sign-in shifts later indexes by two. A manual clock moves time by
 * hand where token lifetimes and time limits matter.
 */
#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/rest_auth_client.h"
#include "tests/app/platform/cloud/cloud_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/stand_in_server.h"
#include "tests/support/manual_clock.h"
#include "tests/support/memory_session_store.h"

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Sign-up answer: expiresIn of 3600 seconds is the hour the renewal test counts down from, and
// id-anon and refresh-anon are the tokens later requests are expected to carry.
const char *kAnonymousSignUp = R"({"kind": "identitytoolkit#SignupNewUserResponse", "idToken": "id-anon",
    "refreshToken": "refresh-anon", "expiresIn": "3600", "localId": "anon1"})";
// Lookup with no email and no providers; the tests expect the user built from it to be anonymous
// with uid anon1.
const char *kAnonymousLookup = R"({"users": [{"localId": "anon1", "lastLoginAt": "1714555800000"}]})";
// Lookup after linking: the same uid, now with an email, the verified flag, display name Ann and
// one password provider, which the tests expect to make the user no longer anonymous.
const char *kAnnLookup = R"({"users": [{"localId": "anon1", "email": "ann@example.org", "emailVerified": true,
    "displayName": "Ann", "providerUserInfo": [{"providerId": "password", "email": "ann@example.org"}]}]})";
// Token endpoint answer, in snake_case unlike the account endpoints' camelCase; id-new and
// refresh-new are what renewal tests expect to see afterwards.
const char *kRenewed = R"({"access_token": "id-new", "expires_in": "3600", "token_type": "Bearer",
    "refresh_token": "refresh-new", "id_token": "id-new", "user_id": "anon1", "project_id": "demo"})";

// Error body of the account endpoints, with the text both as the top message and in the errors
// list; the tests expect the client's code to come from this text and its message to be the text
// unchanged.
StandInReply serviceError(const QString &text, int status = 400)
{
    return {status,
            QString(R"({"error": {"code": %1, "message": "%2", "errors": [{"message": "%2", "reason": "invalid"}]}})")
                .arg(status)
                .arg(text)
                .toUtf8(),
            false};
}

// Expected bodies are parsed so requests are compared as JSON values, not by spacing.
Json body(const char *text)
{
    return json::parse(QByteArray(text));
}

// Stores a task's result once it finishes, so a test can start two calls without awaiting either
// and check both afterwards.
template <class T>
QCoro::Task<> keep(QCoro::Task<T> task, std::optional<T> *out)
{
    *out = co_await task;
}

struct Auth : ::testing::Test {
    StandInServer server;
    // Points into the store the newest client owns; makeClient reassigns it, so after a second
    // client is made it follows that one.
    MemorySessionStore *sessions = nullptr;
    std::unique_ptr<RestAuthClient> client;
    // Counts authStateChanged signals: the tests expect sign-in and sign-out to add one each and a
    // change of details on the same user to add none.
    int stateEvents = 0;

    void SetUp() override { client = makeClient(server.url()); }
    void TearDown() override { drainEvents(); }

    std::unique_ptr<RestAuthClient> makeClient(const QUrl &url)
    {
        CloudOptions options;
        options.apiKey = "test-key";
        options.projectId = "demo";
        // One address for all three endpoints, so the single server receives every request in
        // order.
        options.authUrl = options.tokenUrl = options.databaseUrl = url;
        auto store = std::make_unique<MemorySessionStore>();
        sessions = store.get();
        auto made = std::make_unique<RestAuthClient>(options, std::make_shared<CloudHttp>(), std::move(store));
        QObject::connect(made.get(), &AuthClient::authStateChanged, [this] { ++stateEvents; });
        return made;
    }

    // Queues the two answers an anonymous sign-in consumes, sign-up then lookup, so tests that
    // start signed in find their own requests from index 2.
    void signInAnonymously()
    {
        server.reply(StandInReply::ofJson(kAnonymousSignUp));
        server.reply(StandInReply::ofJson(kAnonymousLookup));
        runTask(client->signInAnonymously());
    }

    const StandInRequest &request(int index) const { return server.requests().at(index); }
};

} // namespace

TEST_F(Auth, AnonymousUserBecomesAnEmailAccountAndIsDeleted)
{
    server.reply(StandInReply::ofJson(kAnonymousSignUp));
    server.reply(StandInReply::ofJson(kAnonymousLookup));
    // Sign-in is two requests: sign-up for the tokens, then a lookup with the new id token for the
    // user's details.
    const CloudUser anonymous = runTask(client->signInAnonymously());

    EXPECT_EQ(anonymous.uid, "anon1");
    EXPECT_TRUE(anonymous.isAnonymous);
    EXPECT_EQ(client->currentUser(), anonymous);
    EXPECT_EQ(stateEvents, 1);
    EXPECT_EQ(sessions->session->refreshToken, "refresh-anon");
    EXPECT_EQ(request(0).method, "POST");
    EXPECT_EQ(request(0).path, "/v1/accounts:signUp");
    EXPECT_EQ(request(0).query.queryItemValue("key"), "test-key");
    EXPECT_EQ(request(0).header("Content-Type"), "application/json");
    EXPECT_EQ(request(0).json(), body(R"({"returnSecureToken": true})"));
    EXPECT_EQ(request(1).path, "/v1/accounts:lookup");
    EXPECT_EQ(request(1).json(), body(R"({"idToken": "id-anon"})"));

    // Linking keeps the uid anon1, so the state counter stays at 1 while the stored refresh token
    // moves to refresh-linked.
    server.reply(StandInReply::ofJson(R"({"localId": "anon1", "email": "ann@example.org", "idToken": "id-linked",
        "refreshToken": "refresh-linked", "expiresIn": "3600"})"));
    server.reply(StandInReply::ofJson(kAnnLookup));
    const CloudUser linked = runTask(client->linkWithEmailAndPassword("ann@example.org", "secret1"));

    EXPECT_EQ(linked.uid, "anon1");
    EXPECT_EQ(linked.email, "ann@example.org");
    EXPECT_TRUE(linked.emailVerified);
    EXPECT_FALSE(linked.isAnonymous);
    EXPECT_EQ(linked.providerIds, QStringList{"password"});
    EXPECT_EQ(stateEvents, 1); // the same user
    EXPECT_EQ(sessions->session->refreshToken, "refresh-linked");
    // Linking updates the account with the anonymous id token, then looks the user up again with
    // the linked one.
    EXPECT_EQ(request(2).path, "/v1/accounts:update");
    EXPECT_EQ(request(2).json(), body(R"({"email": "ann@example.org", "password": "secret1",
        "returnSecureToken": true, "idToken": "id-anon"})"));
    EXPECT_EQ(request(3).json(), body(R"({"idToken": "id-linked"})"));

    server.reply(StandInReply::ofJson(R"({"localId": "anon1", "displayName": "Ann B", "idToken": "id-named",
        "refreshToken": "refresh-named", "expiresIn": "3600"})"));
    // A name change is a single update with no lookup; the returned name is expected on the
    // current user and in the stored session.
    runTask(client->updateDisplayName("Ann B"));
    EXPECT_EQ(request(4).json(), body(R"({"displayName": "Ann B", "returnSecureToken": true, "idToken": "id-linked"})"));
    EXPECT_EQ(client->currentUser()->displayName, "Ann B");
    EXPECT_EQ(sessions->session->user.displayName, "Ann B");

    server.reply(StandInReply::ofJson(R"({"email": "ann@example.org"})"));
    runTask(client->sendPasswordResetEmail("ann@example.org"));
    EXPECT_EQ(request(5).path, "/v1/accounts:sendOobCode");
    EXPECT_EQ(request(5).json(), body(R"({"requestType": "PASSWORD_RESET", "email": "ann@example.org"})"));

    // Delete sends the latest id token, the one from the name change's answer, and signs out: no
    // user, no stored session, and a second state event.
    server.reply(StandInReply::ofJson(R"({"kind": "identitytoolkit#DeleteAccountResponse"})"));
    runTask(client->deleteUser());
    EXPECT_EQ(request(6).path, "/v1/accounts:delete");
    EXPECT_EQ(request(6).json(), body(R"({"idToken": "id-named"})"));
    EXPECT_FALSE(client->currentUser().has_value());
    EXPECT_FALSE(sessions->session.has_value());
    EXPECT_EQ(stateEvents, 2);
}

TEST_F(Auth, EmailSignInReadsTheUsersDetails)
{
    server.reply(StandInReply::ofJson(R"({"localId": "anon1", "email": "ann@example.org", "displayName": "",
        "idToken": "id-ann", "registered": true, "refreshToken": "refresh-ann", "expiresIn": "3600"})"));
    server.reply(StandInReply::ofJson(kAnnLookup));
    // The sign-in answer has an empty displayName; Ann is expected from the lookup that follows.
    const CloudUser ann = runTask(client->signInWithEmailAndPassword("ann@example.org", "secret1"));
    EXPECT_EQ(ann.email, "ann@example.org");
    EXPECT_EQ(ann.displayName, "Ann");
    EXPECT_TRUE(ann.emailVerified);
    EXPECT_EQ(request(0).path, "/v1/accounts:signInWithPassword");
    EXPECT_EQ(request(0).json(), body(R"({"email": "ann@example.org", "password": "secret1", "returnSecureToken": true})"));
    EXPECT_EQ(sessions->session->user, ann);
    EXPECT_EQ(stateEvents, 1);
}

TEST_F(Auth, ServiceErrorTextsBecomeClientCodes)
{
    // A text may carry a " : detail" suffix, as in the weak-password and too-many-attempts rows,
    // and still maps to its code; an unknown text falls back to internal-error, and the message
    // stays the full text.
    const std::pair<QString, QString> rows[] = {
        {"EMAIL_EXISTS", "email-already-in-use"},
        {"INVALID_LOGIN_CREDENTIALS", "invalid-credential"},
        {"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", "requires-recent-login"},
        {"INVALID_PASSWORD", "wrong-password"},
        {"EMAIL_NOT_FOUND", "user-not-found"},
        {"USER_DISABLED", "user-disabled"},
        {"INVALID_EMAIL", "invalid-email"},
        {"MISSING_PASSWORD", "missing-password"},
        {"WEAK_PASSWORD : Password should be at least 6 characters", "weak-password"},
        {"TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account has been temporarily disabled", "too-many-requests"},
        {"OPERATION_NOT_ALLOWED", "operation-not-allowed"},
        {"QUOTA_EXCEEDED", "quota-exceeded"},
        {"API key not valid. Please pass a valid API key.", "invalid-api-key"},
        {"SOMETHING_NEW_AND_UNKNOWN", "internal-error"},
    };
    for (const auto &[text, code] : rows) {
        SCOPED_TRACE(text.toStdString());
        server.reply(serviceError(text));
        const std::optional<CloudError> error = failureOf(client->signInWithEmailAndPassword("ann@example.org", "x"));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), code);
        EXPECT_EQ(error->message(), text);
    }
    // A non-JSON gateway error also becomes internal-error; none of these failures signs anyone in
    // or fires a state event.
    server.reply({502, "<html>Bad Gateway</html>", false});
    EXPECT_EQ(failureOf(client->signInAnonymously())->code(), "internal-error");
    EXPECT_FALSE(client->currentUser().has_value());
    EXPECT_EQ(stateEvents, 0);
}

TEST_F(Auth, TransportFailuresAndMalformedAnswers)
{
    // The server is gone once the block ends, so its address has no listener and the call fails as
    // network-request-failed.
    QUrl closed;
    {
        StandInServer gone;
        closed = gone.url();
    }
    auto offline = makeClient(closed);
    EXPECT_EQ(failureOf(offline->signInAnonymously())->code(), "network-request-failed");

    // Not JSON, not an object, and an object without tokens are each a malformed sign-up answer.
    for (const QByteArray &answer : {QByteArray("not json"), QByteArray("[]"), QByteArray(R"({"localId": "x"})")}) {
        SCOPED_TRACE(answer.toStdString());
        server.reply({200, answer, false});
        const std::optional<CloudError> error = failureOf(client->signInAnonymously());
        EXPECT_EQ(error->code(), "internal-error");
        EXPECT_TRUE(error->message().startsWith("Malformed answer of the authentication service"));
    }
    server.reply(StandInReply::ofJson(kAnonymousSignUp));
    // Sign-up succeeds but the lookup finds no users, so the sign-in fails as user-not-found and
    // leaves no current user.
    server.reply(StandInReply::ofJson(R"({"users": []})"));
    EXPECT_EQ(failureOf(client->signInAnonymously())->code(), "user-not-found");
    EXPECT_FALSE(client->currentUser().has_value());

    ManualClock clock;
    server.reply(StandInReply::never());
    Outcome silent;
    // The call runs unawaited so the test can move the clock while it waits for an answer that
    // never comes.
    track(client->signInAnonymously(), &silent);
    // Waits for the request to reach the server so the clock moves only after it is out; the time
    // limit is then expected to end it as a network failure.
    ASSERT_TRUE(server.waitForRequests(int(server.requests().size()) + 1));
    clock.advance(CloudHttp::kDefaultTimeLimit);
    ASSERT_TRUE(waitUntil([&] { return silent.done; }));
    EXPECT_EQ(silent.error->code(), "network-request-failed");
}

TEST_F(Auth, IdTokenIsRenewedBeforeItsHourRunsOutOnceForAllCallers)
{
    ManualClock clock;
    // Sign-in at the clock's start gives id-anon, valid for 3600 seconds.
    signInAnonymously();
    EXPECT_EQ(runTask(client->idToken(false)), "id-anon");
    // At 54 minutes six remain, more than the five-minute margin, so the cached token comes back
    // with no request.
    clock.advance(std::chrono::minutes(54));
    EXPECT_EQ(runTask(client->idToken(false)), "id-anon");
    EXPECT_EQ(server.requests().size(), 2); // no renewal while more than five minutes are left

    // At 56 minutes four remain, inside the margin, so the next call renews; two calls started
    // together must share that one renewal.
    clock.advance(std::chrono::minutes(2));
    server.reply(StandInReply::ofJson(kRenewed));
    std::optional<QString> first, second;
    keep(client->idToken(false), &first);
    keep(client->idToken(false), &second);
    ASSERT_TRUE(server.waitForRequests(3));
    // Both callers resume on later turns; the test goes on once both have their token.
    ASSERT_TRUE(waitUntil([&] { return first.has_value() && second.has_value(); }));
    // Both callers get the renewed token, and the server saw a single renewal, three requests in
    // all.
    EXPECT_EQ(first, "id-new");
    EXPECT_EQ(second, "id-new");
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(request(2).path, "/v1/token");
    EXPECT_EQ(request(2).query.queryItemValue("key"), "test-key");
    EXPECT_EQ(request(2).header("Content-Type"), "application/x-www-form-urlencoded");
    // Renewal posts a form body carrying the stored refresh token, not JSON.
    EXPECT_EQ(request(2).body, "grant_type=refresh_token&refresh_token=refresh-anon");
    EXPECT_EQ(sessions->session->refreshToken, "refresh-new");
    EXPECT_EQ(runTask(client->idToken(false)), "id-new");
}

TEST_F(Auth, ExpiredTokenOnAnAccountCallIsRenewedOnce)
{
    signInAnonymously();
    // The update with id-anon is refused as INVALID_ID_TOKEN; the client renews, then repeats the
    // update once with id-new, five requests counting the sign-in.
    server.reply(serviceError("INVALID_ID_TOKEN"));
    server.reply(StandInReply::ofJson(kRenewed));
    server.reply(StandInReply::ofJson(R"({"localId": "anon1", "displayName": "Ann"})"));
    runTask(client->updateDisplayName("Ann"));
    ASSERT_EQ(server.requests().size(), 5);
    EXPECT_EQ(request(2).json()["idToken"], "id-anon");
    EXPECT_EQ(request(3).path, "/v1/token");
    EXPECT_EQ(request(4).json()["idToken"], "id-new");
    EXPECT_EQ(client->currentUser()->displayName, "Ann");
}

TEST_F(Auth, RefusedRefreshSignsOutAndAnOldSignInKeepsTheUser)
{
    signInAnonymously();
    // A too-old sign-in refuses the deletion, but the user and the stored session stay.
    server.reply(serviceError("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"));
    EXPECT_EQ(failureOf(client->deleteUser())->code(), "requires-recent-login");
    EXPECT_TRUE(client->currentUser().has_value());
    EXPECT_TRUE(sessions->session.has_value());

    // A refused forced renewal signs out: the session is cleared, state events reach 2, and a
    // later token call fails with no-current-user.
    server.reply(serviceError("TOKEN_EXPIRED"));
    EXPECT_EQ(failureOf(client->idToken(true))->code(), "user-token-expired");
    EXPECT_FALSE(client->currentUser().has_value());
    EXPECT_FALSE(sessions->session.has_value());
    EXPECT_EQ(stateEvents, 2);
    EXPECT_EQ(failureOf(client->idToken(false))->code(), "no-current-user");
}

TEST_F(Auth, RestoredSessionNeedsNoNetworkUntilItsFirstToken)
{
    CloudUser ann;
    ann.uid = "anon1";
    ann.email = "ann@example.org";
    ann.providerIds = {"password"};
    // Restoring takes the user from the stored session alone; nothing is sent until a token is
    // needed, which then renews with refresh-old.
    sessions->session = StoredSession{"refresh-old", ann};

    runTask(client->restoreSession());
    EXPECT_EQ(client->currentUser(), ann);
    EXPECT_EQ(stateEvents, 1);
    EXPECT_TRUE(server.requests().isEmpty());

    server.reply(StandInReply::ofJson(kRenewed));
    EXPECT_EQ(runTask(client->idToken(false)), "id-new");
    EXPECT_EQ(request(0).body, "grant_type=refresh_token&refresh_token=refresh-old");
}

// Token answers carry secrets: whatever breaks in one, the error names the endpoint and the
// kind of failure, never a byte of the answer. A connection that closes early is a network
// failure and keeps the user signed in.
TEST_F(Auth, ABrokenTokenAnswerQuotesNoPartOfIt)
{
    const QByteArray secret = "ya29.LEAKED-SECRET-TOKEN";
    // An answer with the secret inside, cut before its JSON closes.
    const QByteArray partial = R"({"access_token": ")" + secret + R"(", "expires_in": "3600", "refresh_token": "1//)" + secret;
    struct Row {
        const char *name;
        StandInReply reply;
        QString code;
    };
    // Cut 200 bytes short of its announced length, the answer is a transport failure; the same
    // bytes ended by closing the connection are a complete but malformed answer, so
    // internal-error, as are a non-object and an id_token of the wrong type.
    const Row rows[] = {
        {"ConnectionClosedBeforeTheAnnouncedLength", StandInReply::cutOff(partial, partial.size() + 200), "network-request-failed"},
        {"EndedByClosingTheConnection", StandInReply::closeDelimited(partial), "internal-error"},
        {"NotAnObject", {200, "[\"" + secret + "\"]", false}, "internal-error"},
        {"FieldOfTheWrongType", {200, R"({"id_token": 7, "refresh_token": ")" + secret + "\"}", false}, "internal-error"},
    };
    // Capture starts before the sign-in, so every log line of the run is checked for the secret.
    LogCapture log;
    signInAnonymously();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.reply(row.reply);
        const std::optional<CloudError> error = failureOf(client->idToken(true));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code(), row.code);
        EXPECT_TRUE(error->message().contains("token")) << "names the endpoint: " << error->message().toStdString();
        EXPECT_FALSE(error->message().contains("LEAKED")) << error->message().toStdString();
        EXPECT_FALSE(QString::fromUtf8(error->what()).contains("LEAKED"));
        EXPECT_TRUE(client->currentUser().has_value()) << "a broken answer is no refusal";
    }
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains("LEAKED")) << line.toStdString();
}
