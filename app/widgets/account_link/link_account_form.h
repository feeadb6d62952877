#pragma once

// The state and rules of the account link dialog, apart from its widgets: signing in to an
// e-mail account or creating one, making the dialog's profile active, linking it to the
// signed-in user, and the password-reset mail. Every failure ends in the error line; nothing
// is thrown to the caller.
//
// Work that has started goes on when the dialog closes (the profile selection, the sign-in
// and the link after a successful sign-in); only what the dialog would show is skipped.
// The password is used exactly as typed and is never logged.

#include "app/l10n/app_copy.h"
#include "app/models/user_profile.h"
#include "app/services/cloud/auth_service.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace ostrel {

class FirestoreSyncService;
class ProfileService;

class LinkAccountForm : public QObject {
    Q_OBJECT
public:
    LinkAccountForm(UserProfile profile, AuthService *auth, ProfileService *profiles, FirestoreSyncService *sync,
                    QObject *parent = nullptr);

    const UserProfile &profile() const { return m_profile; }
    bool isBusy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }
    const std::optional<QString> &info() const { return m_info; }

    // The texts of messages made from now on.
    void setCopy(const AppCopy &copy) { m_copy = copy; }
    // The dialog is no longer shown: results after this change nothing.
    void markClosed() { m_shown = false; }
    bool isShown() const { return m_shown; }

    // Signs in (or, with `creating`, creates an account) with the e-mail trimmed and the
    // password and confirmation as typed, then links the profile. Ignored while busy.
    QCoro::Task<> submit(bool creating, QString email, QString password, QString confirmation);
    // Sends the password-reset mail to the e-mail trimmed. Ignored while busy.
    QCoro::Task<> resetPassword(QString email);
    // What a sign-in's result leads to: on success the profile is made active (if it is not)
    // and linked, and the dialog closes; otherwise the error line says why (none when the
    // user cancelled).
    QCoro::Task<> finish(AuthResult result);

    // The sentence for an error code: the known codes in order, a text with a space as it
    // is, any other code as an account error.
    static QString message(const AppCopy &copy, const std::optional<QString> &code);

signals:
    void changed();
    // The profile is linked; the dialog closes and says so.
    void linked();

private:
    // What the work after a wait needs: it goes on when the dialog is gone.
    struct Work {
        AuthService *auth;
        ProfileService *profiles;
        FirestoreSyncService *sync;
        UserProfile profile;
        AppCopy copy;
    };
    Work work() const { return {m_auth, m_profiles, m_sync, m_profile, m_copy}; }
    static QCoro::Task<> finishWork(QPointer<LinkAccountForm> form, Work work, AuthResult result);

    QCoro::Task<> run(bool creating, QString email, QString password);
    void setBusy(bool busy);
    void showError(std::optional<QString> error);

    UserProfile m_profile;
    AuthService *m_auth;
    ProfileService *m_profiles;
    FirestoreSyncService *m_sync;
    AppCopy m_copy;
    bool m_busy = false;
    bool m_shown = true;
    std::optional<QString> m_error;
    std::optional<QString> m_info;
};

} // namespace ostrel
