/*
 * Decides the admin flag in two steps. refresh first checks the user's e-mail and its verification
 * against the configured address with tokenSaysAdmin. Only then does confirm read admins/{uid}; it
 * writes the document with the e-mail when it is missing or different, then reads it back. The
 * flag changes only through setAdmin, which emits changed only on a real change.
 */
#include "app/services/cloud/admin_access.h"

#include "app/core/async.h"
#include "app/core/build_settings.h"
#include "app/core/debug_log.h"
#include "app/l10n/languages.h"
#include "app/platform/cloud/cloud_error.h"
#include "app/platform/cloud/cloud_store.h"
#include "app/services/cloud/waiting_for_network.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

namespace {

QString adminPath(const QString &uid)
{
    return QStringLiteral("admins/") + uid;
}

// Whether the document holds exactly this e-mail.
bool confirms(const std::optional<CloudDocument> &document, const QString &email)
{
    if (!document)
        return false;
    const CloudValue stored = document->fields.value(QStringLiteral("email"));
    // A missing field, a value that is not a string or a different spelling all fail; the
    // comparison is case sensitive.
    return stored.kind() == CloudValue::Kind::string && stored.asString() == email;
}

} // namespace

AdminAccess::AdminAccess(CloudStore *store, std::optional<QString> adminEmail, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_adminEmail(adminEmail.value_or(QString::fromUtf8(build::adminEmail)))
{
}

void AdminAccess::setAdmin(bool isAdmin)
{
    // An unchanged value emits nothing.
    if (m_isAdmin == isAdmin)
        return;
    m_isAdmin = isAdmin;
    emit changed();
}

QCoro::Task<> AdminAccess::refresh(std::optional<CloudUser> user)
{
    const std::optional<QString> email = user ? user->email : std::nullopt;
    const bool verified = user && user->emailVerified;
    // Failing the local check clears the flag without touching the cloud.
    if (!user || !tokenSaysAdmin(email, verified, m_adminEmail)) {
        setAdmin(false);
        co_return;
    }
    const Alive alive(this);
    bool confirmed = false;
    try {
        // Any failure of confirm, a missing store included, leaves confirmed false and so clears
        // the flag.
        confirmed = co_await confirm(*user);
    } catch (...) {
        debugLog(kLogPrefix + errorText(std::current_exception()));
    }
    // The service may be gone after the wait; the flag is set only while it lives.
    if (alive)
        setAdmin(confirmed);
}

QCoro::Task<bool> AdminAccess::confirm(CloudUser user)
{
    // Offline mode has no store; the thrown error is caught and logged by refresh.
    if (!m_store)
        throw CloudStoreError(QStringLiteral("unavailable"), QStringLiteral("The cloud database is not available"));
    // The store outlives this service; the service itself is not touched after a wait.
    CloudStore *store = m_store;
    // Compared and written as the authentication service reports it, not normalised.
    const QString email = *user.email;
    const QString path = adminPath(user.uid);
    const std::optional<CloudDocument> found = co_await readDocumentWithinLimit(*store, path);
    // A matching document confirms at once, without a write.
    if (confirms(found, email))
        co_return true;
    CloudWriteBatch write;
    // set replaces the whole document with the e-mail and a server time.
    write.set(path, {{QStringLiteral("email"), email}, {QStringLiteral("updatedAt"), CloudValue::serverTimestamp()}});
    auto commit = store->commit(std::move(write));
    co_await awaitServerAck(std::move(commit));
    const std::optional<CloudDocument> written = co_await readDocumentWithinLimit(*store, path);
    // The answer rests on what the server holds after the write, not on the write alone.
    co_return confirms(written, email);
}

} // namespace ostrel
