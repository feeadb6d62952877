#pragma once

// The app's view of the cloud's authentication: whether the cloud is configured, who is
// signed in (anonymous users included), the anonymous sign-in at start, and the account
// operations of the account dialogs and settings. It never throws to its callers: every
// operation answers with an AuthResult or an error text (a client code such as
// "email-already-in-use", or a message) that the UI texts turn into sentences.

#include "app/platform/cloud/cloud_user.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <optional>

namespace ostrel {

class AuthClient;
class CloudApp;

struct FirebaseConfig {
    static inline const QString kNotConfiguredMessage = QStringLiteral(
        "Firebase configuration not found. To enable account linking, add firebase_options with your project "
        "configuration.");

    bool isConfigured = false;
    std::optional<QString> projectId;
    std::optional<QString> message;

    static FirebaseConfig notConfigured(QString message = kNotConfiguredMessage) { return {false, std::nullopt, message}; }
    static FirebaseConfig configured(QString projectId) { return {true, projectId, std::nullopt}; }

    bool operator==(const FirebaseConfig &) const = default;
};

struct AuthResult {
    bool success = false;
    std::optional<QString> error;  // an error code or a message; none on success
    std::optional<CloudUser> user; // after a successful sign-in or account creation
    bool cancelled = false;        // the user cancelled a confirmation (never on this platform)

    static AuthResult ok(std::optional<CloudUser> user = std::nullopt) { return {true, std::nullopt, std::move(user), false}; }
    static AuthResult failure(QString error) { return {false, std::move(error), std::nullopt, false}; }
};

enum class EmailAccountCreatePath { linkAnonymous, createUser };

// None when the account form may be sent, else "need-email-password" (blank e-mail or a
// password under 6 characters) or "password-mismatch" (creating, confirmation differs).
std::optional<QString> emailPasswordFormError(const QString &confirmation, bool creating, const QString &email,
                                              const QString &password);
// Link when an anonymous user is signed in (it keeps its uid and its data), else create.
EmailAccountCreatePath emailAccountCreatePath(bool isAnonymous, bool hasUser);
// Whether an error's text reads like a failed network (host lookup, refused connection...).
bool looksLikeNetworkError(const QString &text);

class AuthService : public QObject {
    Q_OBJECT
public:
    static inline const QString kNotConfiguredError = QStringLiteral("Firebase is not configured.");

    // `cloud` is the cloud back end of this run, none in offline mode; it must outlive the
    // service.
    explicit AuthService(CloudApp *cloud = nullptr, QObject *parent = nullptr);

    const FirebaseConfig &config() const { return m_config; }
    const std::optional<CloudUser> &user() const { return m_user; }

    QCoro::Task<> initialize();
    QCoro::Task<> ensureAnonymousSession();
    QCoro::Task<AuthResult> createAccount(QString email, QString password, QString displayName);
    QCoro::Task<AuthResult> signInWithEmailPassword(QString email, QString password);
    // None on success, else the error text.
    QCoro::Task<std::optional<QString>> sendPasswordResetEmail(QString email);
    // Deletes the user's cloud data, then the user.
    QCoro::Task<AuthResult> deleteAccount();

signals:
    void changed();

private:
    QCoro::Task<> deleteCloudData(QString uid);

    CloudApp *m_cloud;
    FirebaseConfig m_config = FirebaseConfig::notConfigured();
    AuthClient *m_auth = nullptr; // set once initialize succeeded
    std::optional<CloudUser> m_user;
};

} // namespace ostrel
