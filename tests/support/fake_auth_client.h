#pragma once

// An authentication service in memory, for the tests of the services above the client.
// Every call really suspends (at least one turn of the event loop, or the programmed delay
// on Clock::instance()), then fails with the next error queued for its operation, if any.
//
// Slow calls are under the test's control: a delay runs on the app's clock (so only with a
// manual clock installed is it a delay the test decides), and a closed gate holds every call
// of its operation until the test opens it.
//
//   FakeAuthClient auth;
//   auth.addAccount("ann@example.org", "secret1");
//   auth.failNext(FakeAuthClient::Op::signInEmail, AuthError("network-request-failed", ""));
//   auth.setDelay(std::chrono::seconds(2));
//   auth.closeGate(FakeAuthClient::Op::signInAnonymously); ... auth.openGate(...);

#include "app/core/completion.h"
#include "app/platform/cloud/auth_client.h"
#include "app/platform/cloud/cloud_error.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <chrono>
#include <exception>

namespace ostrel::test {

class FakeAuthClient final : public AuthClient {
public:
    enum class Op {
        restoreSession, signInAnonymously, createUser, linkEmail, signInEmail,
        reloadUser, updateDisplayName, sendPasswordReset, deleteUser, idToken,
    };

    using AuthClient::AuthClient;

    // Programming.
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    // Calls of `op` wait from now on until openGate(op); a test opens every gate it closed.
    void closeGate(Op op);
    void openGate(Op op);
    void failNext(Op op, std::exception_ptr error) { m_failures[op].append(std::move(error)); }
    template <class E>
    void failNext(Op op, E error) { failNext(op, std::make_exception_ptr(std::move(error))); }
    // An e-mail account the service knows; returns its user.
    CloudUser addAccount(const QString &email, const QString &password);
    // The user restoreSession() brings back, as if kept from an earlier run.
    void setStoredUser(std::optional<CloudUser> user) { m_stored = std::move(user); }
    // Signs a user in or out from outside (another window, an expired session).
    void setCurrentUser(std::optional<CloudUser> user);

    // What happened: "signInEmail ann@example.org", "deleteUser u2", ... in call order.
    const QStringList &calls() const { return m_calls; }
    QStringList resetMailsSent() const { return m_resetMails; }
    bool hasAccount(const QString &uid) const;

    std::optional<CloudUser> currentUser() const override { return m_current; }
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
    struct Account {
        QString password;
        CloudUser user;
    };
    // Waits, records the call, and throws the next queued failure of `op`.
    QCoro::Task<> enter(Op op, QString call);
    const CloudUser &requireUser() const;
    void becomeCurrent(std::optional<CloudUser> user);
    void remember(const CloudUser &user, const QString &password);
    CloudUser storedUser(const CloudUser &user) const;
    QString newUid();

    std::chrono::milliseconds m_delay{0};
    QHash<Op, Completion<bool>> m_gates;
    QHash<Op, QList<std::exception_ptr>> m_failures;
    QHash<QString, Account> m_accounts; // by uid
    std::optional<CloudUser> m_current;
    std::optional<CloudUser> m_stored;
    QStringList m_calls;
    QStringList m_resetMails;
    int m_nextUid = 1;
    int m_tokens = 0;
};

} // namespace ostrel::test
