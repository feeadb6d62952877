/*
 * Carries the version page's state between its widgets and the cloud. Load, signIn and save each
 * mark themselves busy, emit changed, await the store or the auth service, and then, if the
 * session still exists, record the outcome and emit changed again. Load goes from loading to
 * loaded or failed, and save proceeds only while the state is loaded and no save is running. A
 * successful save takes the saved config as the last known document. Auth changes pass straight
 * through as changed, so editorMode and signedInAs are read fresh each time.
 */
#include "app/screens/admin/admin_session.h"

#include "app/core/build_settings.h"
#include "app/l10n/languages.h"
#include "app/services/cloud/auth_service.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

AdminSession::AdminSession(bool isAdmin, AuthService &auth, VersionConfigStore versions,
                           std::optional<QString> adminEmail, QObject *parent)
    : QObject(parent)
    , m_isAdmin(isAdmin)
    , m_auth(auth)
    , m_versions(versions)
    , m_adminEmail(adminEmail.value_or(QString::fromUtf8(build::adminEmail)))
{
    // Sign-in and sign-out reach listeners through this session's own signal, so they recompute
    // editorMode and signedInAs.
    connect(&m_auth, &AuthService::changed, this, &AdminSession::changed);
}

bool AdminSession::editorMode() const
{
    const std::optional<CloudUser> &user = m_auth.user();
    const std::optional<QString> email = user ? user->email : std::nullopt;
    // Both must hold now: a session opened with the flag set leaves editor mode once the account
    // signs out.
    return m_isAdmin && tokenSaysAdmin(email, user && user->emailVerified, m_adminEmail);
}

std::optional<QString> AdminSession::userEmail() const
{
    const std::optional<CloudUser> &user = m_auth.user();
    // An empty address counts as no address.
    if (!user || !user->email || user->email->isEmpty())
        return std::nullopt;
    return user->email;
}

QString AdminSession::signedInAs() const
{
    return userEmail().value_or(m_adminEmail);
}

QCoro::Task<> AdminSession::load()
{
    const Alive alive(this);
    // Until the read answers, canSave is false, so no save can replace a document that has not
    // been read.
    m_loadState = LoadState::loading;
    m_loadError.clear();
    emit changed();
    // The copy lives in the coroutine, so the read does not reach through the session while it
    // waits.
    const VersionConfigStore versions = m_versions;
    auto reading = versions.read();
    const VersionFetch fetched = co_await reading;
    if (!alive)
        co_return;
    if (fetched.status == VersionFetch::Status::failed) {
        m_loadState = LoadState::failed;
        m_loadError = fetched.error;
        emit changed();
        co_return;
    }
    // Offline there is nothing to overwrite: the save answers that no cloud is configured.
    m_loadState = LoadState::loaded;
    m_config = fetched.config;
    emit documentArrived(fetched.config);
    emit changed();
}

QCoro::Task<std::optional<QString>> AdminSession::signIn(QString email, QString password)
{
    const Alive alive(this);
    AuthService &auth = m_auth;
    m_signingIn = true;
    emit changed();
    auto signingIn = auth.signInWithEmailPassword(email, password);
    const AuthResult result = co_await signingIn;
    std::optional<QString> answer;
    if (!result.success)
        answer = result.error.value_or(QStringLiteral("Sign-in failed."));
    // The answer is made first, so the caller still gets it when the session is gone.
    if (!alive)
        co_return answer;
    m_signingIn = false;
    m_message = answer;
    emit changed();
    co_return answer;
}

QCoro::Task<std::optional<QString>> AdminSession::save(VersionConfig config)
{
    if (!canSave())
        co_return QStringLiteral("The current policy is not loaded, so nothing was saved.");
    const Alive alive(this);
    const VersionConfigStore versions = m_versions;
    m_saving = true;
    emit changed();
    auto saving = versions.save(config);
    const std::optional<QString> answer = co_await saving;
    if (!alive)
        co_return answer;
    m_saving = false;
    m_message = answer.value_or(kSavedMessage);
    // Only a successful save becomes the last known document.
    if (!answer)
        m_config = config;
    emit changed();
    co_return answer;
}

} // namespace ostrel
