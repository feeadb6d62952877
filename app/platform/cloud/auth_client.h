#pragma once

// The app's client of the cloud's authentication service. Every operation fails with an
// AuthError carrying the client code ("email-already-in-use", "invalid-credential",
// "requires-recent-login", "network-request-failed", ...); no request waits forever.
//
// The signed-in user is kept between runs (the session's secret in the system keychain);
// restoreSession() brings it back at start. authStateChanged() is emitted whenever the
// signed-in user becomes another one or nobody (not when the same user's details change).

#include "app/platform/cloud/cloud_user.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

namespace ostrel {

class AuthClient : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AuthClient() override;

    virtual std::optional<CloudUser> currentUser() const = 0;

    // Loads the user kept from an earlier run, if any. Needs no network.
    virtual QCoro::Task<> restoreSession() = 0;

    virtual QCoro::Task<CloudUser> signInAnonymously() = 0;
    // Creates an e-mail user and signs it in, replacing the current user.
    virtual QCoro::Task<CloudUser> createUserWithEmailAndPassword(QString email, QString password) = 0;
    // Adds an e-mail credential to the current (anonymous) user, which keeps its uid.
    virtual QCoro::Task<CloudUser> linkWithEmailAndPassword(QString email, QString password) = 0;
    virtual QCoro::Task<CloudUser> signInWithEmailAndPassword(QString email, QString password) = 0;
    // Reads the current user's details again (e-mail verified, providers, name).
    virtual QCoro::Task<CloudUser> reloadUser() = 0;
    virtual QCoro::Task<> updateDisplayName(QString displayName) = 0;
    virtual QCoro::Task<> sendPasswordResetEmail(QString email) = 0;
    // Deletes the current user; nobody is signed in afterwards. Fails with
    // "requires-recent-login" when the sign-in is too old, and the user stays.
    virtual QCoro::Task<> deleteUser() = 0;

    // The current user's ID token for the database, renewed when it is about to run out
    // (or always, when forced). Fails with "no-current-user" when nobody is signed in.
    virtual QCoro::Task<QString> idToken(bool forceRefresh) = 0;

signals:
    void authStateChanged();
};

} // namespace ostrel
