#pragma once

// The authentication service's public REST interface (accounts and token endpoints), over
// CloudHttp. The ID token is renewed when less than kRefreshMargin is left of its life, and
// once more when the service calls it expired; a refresh token the service refuses signs
// the user out. The session is kept in a SessionStore between runs.


#include "app/core/json_types.h"
#include "app/core/single_flight.h"
#include "app/platform/cloud/auth_client.h"
#include "app/platform/cloud/cloud_options.h"
#include "app/platform/cloud/session_store.h"

#include <chrono>
#include <memory>

namespace ostrel {

class CloudHttp;

class RestAuthClient final : public AuthClient {
    Q_OBJECT
public:
    static constexpr std::chrono::minutes kRefreshMargin{5};

    RestAuthClient(CloudOptions options, std::shared_ptr<CloudHttp> http, std::unique_ptr<SessionStore> sessions,
                   QObject *parent = nullptr);
    ~RestAuthClient() override;

    std::optional<CloudUser> currentUser() const override;
    QCoro::Task<> restoreSession() override;
    QCoro::Task<CloudUser> signInAnonymously() override;
    QCoro::Task<CloudUser> createUserWithEmailAndPassword(QString email, QString password) override;
    QCoro::Task<CloudUser> linkWithEmailAndPassword(QString email, QString password) override;
    QCoro::Task<CloudUser> signInWithEmailAndPassword(QString email, QString password) override;
    QCoro::Task<CloudUser> reloadUser() override;
    QCoro::Task<> updateDisplayName(QString displayName) override;
    QCoro::Task<> sendPasswordResetEmail(QString email) override;
    QCoro::Task<> deleteUser() override;
    QCoro::Task<QString> idToken(bool forceRefresh) override;

private:
    struct Session {
        CloudUser user;
        QString refreshToken;
        QString idToken; // empty until the first renewal after a restored session
        qint64 idTokenExpiresMicros = 0;

        StoredSession stored() const;
        static Session restored(const StoredSession &stored);
    };

    // POSTs to the accounts endpoint `method`; throws AuthError.
    QCoro::Task<PlainJson> call(QString method, Json body);
    // The same with the current user's ID token; an expired token is renewed once.
    QCoro::Task<PlainJson> callAsUser(QString method, Json body);
    // Takes the tokens of the answer to accounts:`method`, reads the user's details and makes
    // the user current.
    QCoro::Task<CloudUser> startSession(PlainJson answer, QString method);
    // Keeps the session (or none), saves it, and reports a change of user.
    QCoro::Task<> setSession(std::optional<Session> session);
    QCoro::Task<QString> refresh();
    QCoro::Task<QString> renewIdToken();
    Session &requireSession();

    CloudOptions m_options;
    std::shared_ptr<CloudHttp> m_http;
    std::unique_ptr<SessionStore> m_sessions;
    std::optional<Session> m_session;
    quint64 m_generation = 0; // grows with every new session, so a late answer is not applied to another
    SingleFlight<QString> m_renewal;
};

} // namespace ostrel
