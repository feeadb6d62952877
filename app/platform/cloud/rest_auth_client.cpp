/*
 * Signs users in and out through the authentication service's REST endpoints and holds the current
 * session with its tokens. Each sign-in path sends one request through call; startSession then
 * reads the tokens, looks the user up, and passes the session to setSession, which saves it
 * through the SessionStore and reports a change of user. Requests made as the user go through
 * callAsUser, which gets an ID token from idToken and retries once on an expired token; renewals
 * run through refresh and renewIdToken. Methods read m_generation before they await and compare it
 * afterwards, so an answer that arrives after the session changed is not applied to the new
 * session.
 */
#include "app/platform/cloud/rest_auth_client.h"
#include "app/core/json.h"

#include "app/core/clock.h"
#include "app/platform/cloud/auth_error_codes.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/session_store.h"

#include <QUrlQuery>

namespace ostrel {

namespace {

const QString kNetworkFailed = QStringLiteral("network-request-failed");
const QString kInternal = QStringLiteral("internal-error");

// Turns a failed answer into an AuthError, checking in order: transport failures (refused and
// oversized answers become internal-error, timeouts and network faults become
// network-request-failed), then a non-empty server message mapped through authCodeOfServerText,
// then a bare 401, and finally any other status. For example, a 503 with no readable error body
// gives internal-error with "HTTP status 503".
AuthError errorOf(const HttpResponse &response)
{
    switch (response.failure) {
    case HttpResponse::Failure::none:
        break;
    case HttpResponse::Failure::refused:
    case HttpResponse::Failure::tooLarge:
        return AuthError(kInternal, response.errorText);
    case HttpResponse::Failure::timedOut:
    case HttpResponse::Failure::network:
        return AuthError(kNetworkFailed, response.errorText);
    }
    if (const std::optional<ServerError> server = serverErrorOf(response.body); server && !server->message.isEmpty())
        return AuthError(authCodeOfServerText(server->message), server->message);
    // A 401 with no server message is given an expired-token code, which lets callAsUser renew the
    // token and retry once.
    if (response.status == 401)
        return AuthError(QStringLiteral("invalid-user-token"), QStringLiteral("HTTP status 401"));
    return AuthError(kInternal, QStringLiteral("HTTP status %1").arg(response.status));
}

// Names the endpoint and the kind of fault only: a parser's message quotes the body it read,
// and the body of these answers holds tokens.
AuthError malformedAnswer(const QString &endpoint, const StoredDataError &e)
{
    // Only the exception's type is checked here; its text is never copied into the error.
    const bool syntax = dynamic_cast<const JsonSyntaxError *>(&e) != nullptr;
    return AuthError(kInternal, QStringLiteral("Malformed answer of the authentication service to the %1 request: %2")
                                    .arg(endpoint, syntax ? QStringLiteral("not JSON")
                                                          : QStringLiteral("fields missing or of the wrong type")));
}

// The answer's body as a JSON object, or a clear error.
PlainJson answerObject(const HttpResponse &response, const QString &endpoint)
{
    // A transport failure or any status other than 200 becomes an AuthError before the body is
    // parsed, so a server error body is never reported as a malformed answer.
    if (response.failure != HttpResponse::Failure::none || response.status != 200)
        throw errorOf(response);
    try {
        PlainJson doc = json::parsePlain(response.body);
        // A body that parses but is not an object, such as "[]", fails here as a shape fault
        // rather than as a syntax fault.
        json::requireObject(doc, "answer");
        return doc;
    } catch (const StoredDataError &e) {
        throw malformedAnswer(endpoint, e);
    }
}

// The body of an e-mail sign-in, sign-up or link.
Json emailPasswordBody(const QString &email, const QString &password)
{
    Json body = Json::object();
    body["email"] = ss(email);
    body["password"] = ss(password);
    // startSession requires both idToken and refreshToken in the answer to these calls.
    body["returnSecureToken"] = true;
    return body;
}

// These are the only codes after which callAsUser forces one renewal and tries again.
bool isExpiredToken(const QString &code)
{
    return code == u"invalid-user-token" || code == u"user-token-expired";
}

// The service refuses the session for good: the user has to sign in again.
bool isDeadSession(const QString &code)
{
    // renewIdToken clears the session on these codes, so the stored entry is removed as well.
    return isExpiredToken(code) || code == u"user-disabled" || code == u"user-not-found";
}

// Converts expiresIn, a decimal string of seconds, into an absolute Clock time in microseconds. A
// missing, non-numeric, zero or negative value falls back to 3600; for example, "3600" read at
// time T gives T + 3,600,000,000.
qint64 expiryMicros(const std::optional<QString> &expiresInSeconds)
{
    bool ok = false;
    qint64 seconds = expiresInSeconds ? expiresInSeconds->toLongLong(&ok) : 0;
    if (!ok || seconds <= 0)
        seconds = 3600; // the service's usual hour
    return Clock::instance().nowMicros() + seconds * 1000000;
}

// Builds the user from the first entry of users. An empty or absent list throws user-not-found,
// which isDeadSession treats as final. Missing or wrongly typed fields throw StoredDataError,
// which lookedUpUser wraps.
CloudUser userOfLookup(const PlainJson &answer)
{
    const PlainJson *users = json::optArray(answer, "users");
    if (!users || users->empty())
        throw AuthError(QStringLiteral("user-not-found"), QStringLiteral("The account lookup found no user"));
    const PlainJson &user = json::requireObject((*users)[0], "users[]");
    CloudUser out;
    out.uid = json::reqString(user, "localId");
    out.email = json::optString(user, "email");
    // An empty address is stored as none, so the anonymity test below only sees a real address.
    if (out.email && out.email->isEmpty())
        out.email.reset();
    out.displayName = json::optString(user, "displayName");
    out.emailVerified = json::optBool(user, "emailVerified").value_or(false);
    if (const PlainJson *providers = json::optArray(user, "providerUserInfo")) {
        for (const PlainJson &provider : *providers)
            out.providerIds.append(json::reqString(json::requireObject(provider, "providerUserInfo[]"), "providerId"));
    }
    // A user counts as anonymous only when it has no providers and no email; a user with an email
    // but no providers is not anonymous.
    out.isAnonymous = out.providerIds.isEmpty() && !out.email;
    return out;
}

// The user of a lookup answer; a malformed answer is a clear AuthError.
CloudUser lookedUpUser(const PlainJson &answer)
{
    try {
        return userOfLookup(answer);
    } catch (const AuthError &) {
        // The user-not-found AuthError passes through with its own code; only StoredDataError
        // faults become a malformed-answer error.
        throw;
    } catch (const StoredDataError &e) {
        throw malformedAnswer(QStringLiteral("accounts:lookup"), e);
    }
}

// The address of an endpoint of a service, with the API key.
QUrl serviceUrl(const QUrl &base, const QString &path, const QString &apiKey)
{
    // Removes the base's trailing slash and query before appending the path, so a base of host/
    // and a path of /v1/token give host/v1/token. The percent-encoded key is then set as the only
    // query item.
    QUrl url(base.toString(QUrl::StripTrailingSlash | QUrl::RemoveQuery) + path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(apiKey)));
    url.setQuery(query);
    return url;
}

} // namespace

// Only the refresh token and the user are persisted. The ID token and its expiry are left out, so
// a restored session renews its token on first use.
StoredSession RestAuthClient::Session::stored() const
{
    StoredSession out;
    out.refreshToken = refreshToken;
    out.user = user;
    return out;
}

// The expiry stays at 0, so the first idToken call goes to refresh whatever forceRefresh says.
RestAuthClient::Session RestAuthClient::Session::restored(const StoredSession &stored)
{
    Session out;
    out.user = stored.user;
    out.refreshToken = stored.refreshToken;
    return out;
}

// Takes ownership of the session store and shares the HTTP client. Nothing is loaded here:
// restoreSession must be awaited before a stored session becomes current.
RestAuthClient::RestAuthClient(CloudOptions options, std::shared_ptr<CloudHttp> http,
                               std::unique_ptr<SessionStore> sessions, QObject *parent)
    : AuthClient(parent)
    , m_options(std::move(options))
    , m_http(std::move(http))
    , m_sessions(std::move(sessions))
{
}

RestAuthClient::~RestAuthClient() = default;

std::optional<CloudUser> RestAuthClient::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

// Throws no-current-user when no one is signed in. The methods that act as the user call this
// before their first await, so they fail at once and make no request.
RestAuthClient::Session &RestAuthClient::requireSession()
{
    if (!m_session)
        throw AuthError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in"));
    return *m_session;
}

// POSTs the JSON body, with no deadline, to authUrl/v1/accounts:<method>. The endpoint name passed
// to CloudHttp and used in error messages is accounts:<method>, for example accounts:lookup.
QCoro::Task<PlainJson> RestAuthClient::call(QString method, Json body)
{
    HttpRequest request;
    request.endpoint = QStringLiteral("accounts:") + method;
    request.method = "POST";
    request.url = serviceUrl(m_options.authUrl, QStringLiteral("/v1/accounts:") + method, m_options.apiKey);
    request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    request.body = json::dump(body);
    const HttpResponse response = co_await m_http->send(request, Deadline::never());
    co_return answerObject(response, request.endpoint);
}

// On each pass idToken is written into the body: the first pass uses the cached or normally
// renewed token, the second forces a renewal. Only the first pass may retry, and only on an
// expired-token code; any other error, or a second failure, is rethrown. The retry flag is needed
// because co_await may not appear inside a catch handler, so the loop decides after the try.
QCoro::Task<PlainJson> RestAuthClient::callAsUser(QString method, Json body)
{
    for (int attempt = 0;; ++attempt) {
        body["idToken"] = ss(co_await idToken(attempt > 0));
        PlainJson answer;
        bool retry = false;
        try {
            answer = co_await call(method, body);
        } catch (const AuthError &e) {
            if (attempt > 0 || !isExpiredToken(e.code()))
                throw;
            retry = true;
        }
        if (!retry)
            co_return answer;
    }
}

// Reads the tokens before any await, then calls lookup with the new ID token directly, not through
// callAsUser, because the new session is not current yet. The old session is replaced only after
// the lookup succeeds, so a failed lookup leaves it in place.
QCoro::Task<CloudUser> RestAuthClient::startSession(PlainJson answer, QString method)
{
    Session session;
    try {
        session.idToken = json::reqString(answer, "idToken");
        session.refreshToken = json::reqString(answer, "refreshToken");
        session.idTokenExpiresMicros = expiryMicros(json::optString(answer, "expiresIn"));
    } catch (const StoredDataError &e) {
        throw malformedAnswer(QStringLiteral("accounts:") + method, e);
    }
    Json lookupBody = Json::object();
    lookupBody["idToken"] = ss(session.idToken);
    const PlainJson details = co_await call(QStringLiteral("lookup"), lookupBody);
    session.user = lookedUpUser(details);
    // The user is copied here because setSession consumes the session.
    const CloudUser user = session.user;
    co_await setSession(std::move(session));
    co_return user;
}

// Replaces the session and increments m_generation before awaiting the store, so any renewal or
// reload already running sees the change. authStateChanged is emitted only when the uid differs,
// and only after the save or clear has finished; a new session for the same uid is saved without a
// signal.
QCoro::Task<> RestAuthClient::setSession(std::optional<Session> session)
{
    const std::optional<QString> before = m_session ? std::optional(m_session->user.uid) : std::nullopt;
    m_session = std::move(session);
    ++m_generation;
    const std::optional<QString> after = m_session ? std::optional(m_session->user.uid) : std::nullopt;
    if (m_session) {
        co_await m_sessions->save(m_session->stored());
    } else {
        co_await m_sessions->clear();
    }
    if (before != after)
        emit authStateChanged();
}

QCoro::Task<> RestAuthClient::restoreSession()
{
    // The store is read first, and a session set during that await takes precedence: the stored
    // session is applied only if no one signed in meanwhile. Nothing is saved back, because the
    // entry came from the store.
    const std::optional<StoredSession> stored = co_await m_sessions->load();
    if (!stored || m_session)
        co_return;
    m_session = Session::restored(*stored);
    ++m_generation;
    emit authStateChanged();
}

QCoro::Task<CloudUser> RestAuthClient::signInAnonymously()
{
    Json body = Json::object();
    body["returnSecureToken"] = true;
    // This takes the same path through startSession as the e-mail sign-ins, so isAnonymous comes
    // from the lookup answer.
    const PlainJson answer = co_await call(QStringLiteral("signUp"), body);
    co_return co_await startSession(answer, QStringLiteral("signUp"));
}

QCoro::Task<CloudUser> RestAuthClient::createUserWithEmailAndPassword(QString email, QString password)
{
    const PlainJson answer = co_await call(QStringLiteral("signUp"), emailPasswordBody(email, password));
    co_return co_await startSession(answer, QStringLiteral("signUp"));
}

QCoro::Task<CloudUser> RestAuthClient::linkWithEmailAndPassword(QString email, QString password)
{
    requireSession();
    // The answer's tokens replace the session through startSession. An answer without idToken or
    // refreshToken fails as malformed and keeps the current session.
    const PlainJson answer = co_await callAsUser(QStringLiteral("update"), emailPasswordBody(email, password));
    co_return co_await startSession(answer, QStringLiteral("update"));
}

QCoro::Task<CloudUser> RestAuthClient::signInWithEmailAndPassword(QString email, QString password)
{
    const PlainJson answer = co_await call(QStringLiteral("signInWithPassword"), emailPasswordBody(email, password));
    co_return co_await startSession(answer, QStringLiteral("signInWithPassword"));
}

QCoro::Task<CloudUser> RestAuthClient::reloadUser()
{
    requireSession();
    const quint64 generation = m_generation;
    const PlainJson answer = co_await callAsUser(QStringLiteral("lookup"), Json::object());
    const CloudUser user = lookedUpUser(answer);
    // The looked-up user is stored only if no other session started meanwhile and the uid still
    // matches; in every case it is still returned to the caller.
    if (generation == m_generation && m_session && m_session->user.uid == user.uid) {
        m_session->user = user;
        co_await m_sessions->save(m_session->stored());
    }
    co_return user;
}

QCoro::Task<> RestAuthClient::updateDisplayName(QString displayName)
{
    requireSession();
    const quint64 generation = m_generation;
    Json body = Json::object();
    // An empty name removes the attribute on the service rather than setting it to an empty
    // string, and locally it becomes none.
    if (displayName.isEmpty())
        body["deleteAttribute"] = Json::array({"DISPLAY_NAME"});
    else
        body["displayName"] = ss(displayName);
    body["returnSecureToken"] = true;
    const PlainJson answer = co_await callAsUser(QStringLiteral("update"), body);
    // If the session changed or ended during the call, the answer belongs to a replaced session
    // and nothing from it is applied.
    if (generation != m_generation || !m_session)
        co_return;
    // The service may hand out new tokens with the change.
    std::optional<QString> token;
    std::optional<QString> expiresIn;
    std::optional<QString> refreshToken;
    try {
        token = json::optString(answer, "idToken");
        expiresIn = json::optString(answer, "expiresIn");
        refreshToken = json::optString(answer, "refreshToken");
    } catch (const StoredDataError &e) {
        throw malformedAnswer(QStringLiteral("accounts:update"), e);
    }
    m_session->user.displayName = displayName.isEmpty() ? std::nullopt : std::optional(displayName);
    // The expiry is reset only together with a new ID token; expiresIn on its own is ignored.
    if (token) {
        m_session->idToken = *token;
        m_session->idTokenExpiresMicros = expiryMicros(expiresIn);
    }
    if (refreshToken)
        m_session->refreshToken = *refreshToken;
    // The session is saved every time, because the stored user includes the display name.
    co_await m_sessions->save(m_session->stored());
}

QCoro::Task<> RestAuthClient::sendPasswordResetEmail(QString email)
{
    Json body = Json::object();
    body["requestType"] = "PASSWORD_RESET";
    body["email"] = ss(email);
    // No session is needed. The answer is checked to be an object and then discarded.
    co_await call(QStringLiteral("sendOobCode"), body);
}

QCoro::Task<> RestAuthClient::deleteUser()
{
    requireSession();
    const quint64 generation = m_generation;
    co_await callAsUser(QStringLiteral("delete"), Json::object());
    // The session is cleared only if it is still the one that was deleted; a session started
    // during the call is kept.
    if (generation == m_generation)
        co_await setSession(std::nullopt);
}

QCoro::Task<QString> RestAuthClient::idToken(bool forceRefresh)
{
    const Session &session = requireSession();
    const qint64 marginMicros = std::chrono::duration_cast<std::chrono::microseconds>(kRefreshMargin).count();
    // The cached token is used only while now plus the margin is strictly before its expiry. With
    // a five-minute margin and an expiry at T, the token is reused until just before T minus 5
    // minutes and renewed from then on. An empty token or forceRefresh always renews.
    if (!forceRefresh && !session.idToken.isEmpty() &&
        Clock::instance().nowMicros() + marginMicros < session.idTokenExpiresMicros)
        co_return session.idToken;
    co_return co_await refresh();
}

QCoro::Task<QString> RestAuthClient::refresh()
{
    // Callers that ask while a renewal runs share its outcome.
    auto renewal = m_renewal.run([this] { return renewIdToken(); });
    co_return co_await renewal;
}

// Sends the refresh token as a form body to tokenUrl/v1/token. The answer's fields are snake_case,
// and when refresh_token is missing the current one is kept. The store is written only when the
// refresh token changes, since the ID token is never persisted.
QCoro::Task<QString> RestAuthClient::renewIdToken()
{
    const quint64 generation = m_generation;
    HttpRequest request;
    request.endpoint = QStringLiteral("token");
    request.method = "POST";
    request.url = serviceUrl(m_options.tokenUrl, QStringLiteral("/v1/token"), m_options.apiKey);
    request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")}};
    // The refresh token is read before the await, so the token sent belongs to the session of the
    // generation recorded above.
    request.body = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(requireSession().refreshToken);
    const HttpResponse response = co_await m_http->send(request, Deadline::never());

    std::optional<AuthError> refused;
    PlainJson answer;
    try {
        answer = answerObject(response, request.endpoint);
    } catch (const AuthError &e) {
        // A dead-session code clears the session only if no other session started during the
        // request; any other failure leaves the session as it is.
        if (!isDeadSession(e.code()) || generation != m_generation)
            throw;
        refused = e;
    }
    if (refused) {
        // This runs outside the catch block because co_await may not appear in a handler.
        co_await setSession(std::nullopt);
        throw *refused;
    }
    // A changed generation means the new tokens belong to a replaced session, so user-mismatch is
    // thrown instead of storing them into the new one.
    if (generation != m_generation || !m_session)
        throw AuthError(QStringLiteral("user-mismatch"), QStringLiteral("The signed-in user changed while its token was renewed"));
    QString idToken;
    QString refreshToken;
    std::optional<QString> expiresIn;
    try {
        idToken = json::reqString(answer, "id_token");
        refreshToken = json::optString(answer, "refresh_token").value_or(m_session->refreshToken);
        expiresIn = json::optString(answer, "expires_in");
    } catch (const StoredDataError &e) {
        throw malformedAnswer(request.endpoint, e);
    }
    m_session->idToken = idToken;
    m_session->idTokenExpiresMicros = expiryMicros(expiresIn);
    if (refreshToken != m_session->refreshToken) {
        m_session->refreshToken = refreshToken;
        co_await m_sessions->save(m_session->stored());
    }
    co_return idToken;
}

} // namespace ostrel
