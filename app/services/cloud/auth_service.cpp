/*
 * Wraps the cloud authentication client for the app. initialize restores the stored session,
 * connects to the client's state signal and starts an anonymous session when nobody is signed in.
 * The account methods then go through the same client and report AuthResult values or error codes
 * instead of throwing. The service's state lives in m_auth, m_config and m_user, and changes to it
 * end in the changed signal. Each waiting method holds an Alive guard and touches no member once
 * the service has been destroyed during a wait.
 */
#include "app/services/cloud/auth_service.h"

#include "app/core/async.h"
#include "app/core/debug_log.h"
#include "app/platform/cloud/auth_client.h"
#include "app/platform/cloud/cloud_app.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/platform/cloud/cloud_store.h"
#include "app/services/cloud/user_cloud_layout.h"
#include "app/services/cloud/waiting_for_network.h"
#include "app/widget_tree/alive.h"

#include <QStringList>

namespace ostrel {

namespace {

// Both codes are compared with what AuthError reports and handed to callers as they are.
const QString kNetworkFailed = QStringLiteral("network-request-failed");
const QString kRequiresRecentLogin = QStringLiteral("requires-recent-login");

// The sub-collections of users/{uid} that an account deletion empties, in this order.
const QStringList kUserCollections{
    QStringLiteral("bookmarks"), QStringLiteral("underlines"), QStringLiteral("memos"),
    QStringLiteral("notes"),     QStringLiteral("deletions"),  QStringLiteral("readingPosition"),
    QStringLiteral("settings"),  QStringLiteral("readingMarks"),
};

// The error text of sign-in, account creation and the reset mail.
QString accountErrorText(const std::exception_ptr &error)
{
    // Rethrowing the stored exception is how its type is recovered.
    try {
        std::rethrow_exception(error);
    } catch (const AuthError &e) {
        // Network failures under any code or wording become one code; e.g. a message containing
        // "Connection refused" gives network-request-failed.
        if (e.code() == kNetworkFailed || looksLikeNetworkError(e.message()))
            return kNetworkFailed;
        // Any other auth error gives its code, not its message.
        return e.code();
    } catch (...) {
        const QString text = errorText(std::current_exception());
        // A non-auth error gives its text, unless the text looks like a network failure.
        return looksLikeNetworkError(text) ? kNetworkFailed : text;
    }
}

// The error text of an account deletion.
QString deletionErrorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthError &e) {
        // requires-recent-login is returned as the bare code; other auth errors prefer their
        // message and fall back to the code when it is empty.
        if (e.code() == kRequiresRecentLogin)
            return kRequiresRecentLogin;
        return e.message().isEmpty() ? e.code() : e.message();
    } catch (...) {
        return errorText(std::current_exception());
    }
}

} // namespace

std::optional<QString> emailPasswordFormError(const QString &confirmation, bool creating, const QString &email,
                                              const QString &password)
{
    // Checked in this order, so a creating form with a blank e-mail and mismatched passwords
    // reports need-email-password.
    if (email.trimmed().isEmpty() || password.size() < 6)
        return QStringLiteral("need-email-password");
    if (creating && confirmation != password)
        return QStringLiteral("password-mismatch");
    return std::nullopt;
}

EmailAccountCreatePath emailAccountCreatePath(bool isAnonymous, bool hasUser)
{
    // Only an existing anonymous user is linked; e.g. hasUser false with isAnonymous true still
    // creates a new user.
    return hasUser && isAnonymous ? EmailAccountCreatePath::linkAnonymous : EmailAccountCreatePath::createUser;
}

bool looksLikeNetworkError(const QString &text)
{
    // Each sign is matched as a substring of the lower-cased text, so matching ignores case.
    static const QStringList kSigns{
        QStringLiteral("socketexception"),    QStringLiteral("clientexception"),
        QStringLiteral("network-request-failed"), QStringLiteral("failed host lookup"),
        QStringLiteral("network is unreachable"), QStringLiteral("connection refused"),
        QStringLiteral("connection reset"),   QStringLiteral("connection timed out"),
        QStringLiteral("connection closed before"),
    };
    const QString lower = text.toLower();
    for (const QString &sign : kSigns) {
        if (lower.contains(sign))
            return true;
    }
    return false;
}

AuthService::AuthService(CloudApp *cloud, QObject *parent)
    : QObject(parent)
    , m_cloud(cloud)
{
}

QCoro::Task<> AuthService::initialize()
{
    // Without a cloud app the service stays not configured, but listeners are still notified once.
    if (!m_cloud) {
        emit changed();
        co_return;
    }
    // The service may go with its app while the stored session is read.
    const Alive alive(this);
    try {
        AuthClient &auth = m_cloud->auth();
        auto restoring = auth.restoreSession();
        co_await restoring;
        if (!alive)
            co_return;
        // The configuration is set only after the session was restored and the service is known to
        // live.
        m_config = FirebaseConfig::configured(m_cloud->projectId());
        // Connected only while no client is held; an earlier successful initialize already
        // connected it.
        if (!m_auth) {
            connect(&auth, &AuthClient::authStateChanged, this, [this] {
                // Each state change re-reads the current user; changes arriving while no client is
                // held are ignored.
                if (m_auth) {
                    m_user = m_auth->currentUser();
                    emit changed();
                }
            });
        }
        m_auth = &auth;
        m_user = auth.currentUser();
        if (!m_user)
            fireAndForget(ensureAnonymousSession(), QStringLiteral("Anonymous sign-in skipped: "));
        debugLog(QStringLiteral("AuthService initialized: projectId=") + m_cloud->projectId());
    } catch (const CloudError &e) {
        const QString message = QString::fromUtf8(e.what());
        if (!alive)
            co_return;
        // Dropping the client makes every account method answer as not configured.
        m_auth = nullptr;
        m_config = FirebaseConfig::notConfigured(QStringLiteral("Firebase initialization failed: ") + message);
        debugLog(QStringLiteral("AuthService Firebase error: ") + message);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        if (!alive)
            co_return;
        m_auth = nullptr;
        m_config = FirebaseConfig::notConfigured(QStringLiteral("Firebase not configured: ") + text);
        debugLog(QStringLiteral("AuthService init error: ") + text);
    }
    // Reached after success and after a caught failure, so listeners learn either outcome.
    emit changed();
}

QCoro::Task<> AuthService::ensureAnonymousSession()
{
    // Does nothing when unconfigured, without a client, or when someone is already signed in.
    if (!m_config.isConfigured || !m_auth || m_auth->currentUser())
        co_return;
    const Alive alive(this);
    try {
        auto signingIn = m_auth->signInAnonymously();
        const CloudUser user = co_await signingIn;
        if (!alive)
            co_return;
        m_user = user;
    } catch (const AuthError &e) {
        debugLog(QStringLiteral("Anonymous sign-in skipped: ") + e.code());
    } catch (const std::exception &e) {
        debugLog(QStringLiteral("Anonymous sign-in skipped: ") + QString::fromUtf8(e.what()));
    }
    // Listeners are notified after a failed sign-in too.
    if (alive)
        emit changed();
}

QCoro::Task<AuthResult> AuthService::createAccount(QString email, QString password, QString displayName)
{
    if (!m_config.isConfigured || !m_auth)
        co_return AuthResult::failure(kNotConfiguredError);
    // changed is emitted before the wait as well as after it.
    emit changed();
    // Nothing of the service is read between the waits: it may go with its app meanwhile.
    const Alive alive(this);
    AuthClient *auth = m_auth;
    std::exception_ptr failure;
    try {
        const std::optional<CloudUser> current = auth->currentUser();
        // An existing anonymous user is linked to the new e-mail account; anyone else, or nobody,
        // leads to a new user.
        const EmailAccountCreatePath path = emailAccountCreatePath(current && current->isAnonymous, current.has_value());
        if (path == EmailAccountCreatePath::linkAnonymous)
            co_await auth->linkWithEmailAndPassword(email, password);
        else
            co_await auth->createUserWithEmailAndPassword(email, password);
        // The display name and the reload follow either path.
        co_await auth->updateDisplayName(displayName);
        co_await auth->reloadUser();
    } catch (...) {
        failure = std::current_exception();
    }
    // A service destroyed meanwhile answers not configured and is not touched.
    if (!alive)
        co_return AuthResult::failure(kNotConfiguredError);
    if (failure) {
        emit changed();
        co_return AuthResult::failure(accountErrorText(failure));
    }
    // The user is read again from the client after the reload.
    m_user = m_auth->currentUser();
    emit changed();
    co_return AuthResult::ok(m_user);
}

QCoro::Task<AuthResult> AuthService::signInWithEmailPassword(QString email, QString password)
{
    if (!m_config.isConfigured || !m_auth)
        co_return AuthResult::failure(kNotConfiguredError);
    emit changed();
    const Alive alive(this);
    std::optional<CloudUser> signedIn;
    std::exception_ptr failure;
    try {
        signedIn = co_await m_auth->signInWithEmailAndPassword(email, password);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return AuthResult::failure(kNotConfiguredError);
    if (failure) {
        emit changed();
        co_return AuthResult::failure(accountErrorText(failure));
    }
    // Unlike createAccount, the user kept is the one the sign-in returned, not one read again from
    // the client.
    m_user = signedIn;
    emit changed();
    co_return AuthResult::ok(m_user);
}

QCoro::Task<std::optional<QString>> AuthService::sendPasswordResetEmail(QString email)
{
    // This method answers with an error code, or none on success.
    if (!m_config.isConfigured || !m_auth)
        co_return QStringLiteral("unavailable");
    std::exception_ptr failure;
    try {
        co_await m_auth->sendPasswordResetEmail(email.trimmed());
    } catch (...) {
        failure = std::current_exception();
    }
    // Errors take the same codes as sign-in and account creation.
    if (failure)
        co_return accountErrorText(failure);
    co_return std::nullopt;
}

QCoro::Task<AuthResult> AuthService::deleteAccount()
{
    // Deletion fails with plain text rather than a code when unconfigured or with nobody signed
    // in.
    if (!m_config.isConfigured || !m_auth)
        co_return AuthResult::failure(QStringLiteral("Not available"));
    const std::optional<CloudUser> current = m_auth->currentUser();
    if (!current)
        co_return AuthResult::failure(QStringLiteral("No account"));
    // No sign-in provider needs a revocation on this platform: every account goes on alike.
    const Alive alive(this);
    AuthClient *auth = m_auth;
    std::exception_ptr failure;
    try {
        // Cloud data goes first; a failure there skips deleting the user, and the account stays.
        co_await deleteCloudData(current->uid);
        co_await auth->deleteUser();
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure is reported even when the service is gone, since nothing of it is read.
    if (failure)
        co_return AuthResult::failure(deletionErrorText(failure));
    // The deletion succeeded; a destroyed service only skips clearing its user.
    if (!alive)
        co_return AuthResult::ok();
    m_user.reset();
    emit changed();
    co_return AuthResult::ok();
}

QCoro::Task<> AuthService::deleteCloudData(QString uid)
{
    CloudStore &store = m_cloud->store();
    const UserCloudLayout layout(uid);
    // Collections are emptied in the listed order, each document in its own commit.
    for (const QString &collection : kUserCollections) {
        const QString collectionPath = layout.collection(collection);
        const QList<CloudDocument> documents = co_await readCollectionWithinLimit(store, collectionPath);
        int skipped = 0;
        for (const CloudDocument &document : documents) {
            // The names come from the answer: only a document of this user's collection, as
            // the layout names it, is deleted.
            if (!layout.isDocumentOf(collection, document.path)) {
                ++skipped;
                continue;
            }
            CloudWriteBatch removal;
            removal.remove(document.path);
            // Each removal waits for its commit, so a failure stops the deletion with the earlier
            // documents already gone.
            co_await store.commit(removal);
        }
        if (skipped > 0)
            debugLog(QStringLiteral("Account deletion skipped %1 listed documents outside %2").arg(skipped).arg(collectionPath));
    }
    // The account document and then syncMeta/{uid} go last, after every listed collection.
    CloudWriteBatch account;
    account.remove(layout.account());
    co_await store.commit(account);
    CloudWriteBatch syncMeta;
    syncMeta.remove(QStringLiteral("syncMeta/") + uid);
    co_await store.commit(syncMeta);
}

} // namespace ostrel
