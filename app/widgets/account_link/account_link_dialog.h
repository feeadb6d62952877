#pragma once

// The account link dialog for one profile. Configured for the cloud, it asks for an e-mail and
// a password and signs in ("Connect with email") or creates an account ("New email account"),
// then makes the profile active and links it to the signed-in user; it also sends the
// password-reset mail. Without the cloud a plain dialog says why connecting is not possible.
//
// Keys: "linkEmail", "linkPassword", "linkConfirmPassword", "forgotPassword" (from the app's
// texts), and of its own "linkInfo", "linkError", "linkClose", "linkNewAccount", "linkConnect";
// the plain dialog's close button is "accountLinkClose".
//
// The dialog belongs to the window, not to the page that opened it: opened from profile
// selection it stays while the home screen replaces that page underneath.

#include "app/models/user_profile.h"
#include "app/widgets/kit/alert_dialog.h"

#include <QCoroTask>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace ostrel {

class AppCopy;
class AuthService;
class FirestoreSyncService;
class LinkAccountForm;
class ProfileService;

// Opens the dialog over the window of `context` and returns when it has closed.
QCoro::Task<> showAccountLinkDialog(AuthService *auth, QWidget *context, UserProfile profile, ProfileService *profiles,
                                    FirestoreSyncService *sync);

class LinkAccountDialog : public AlertDialog {
    Q_OBJECT
public:
    // Wide enough that the texts above the fields take few lines.
    static constexpr int kMinWidth = 480;

    LinkAccountDialog(UserProfile profile, AuthService *auth, ProfileService *profiles, FirestoreSyncService *sync,
                      QWidget *parent = nullptr);

    LinkAccountForm *form() const { return m_form; }
    QLineEdit *emailField() const { return m_email; }

private:
    void retranslate(const AppCopy &copy);
    void refresh();
    void submit(bool creating);
    void resetPassword();
    void finishLinked();

    LinkAccountForm *m_form;
    QScrollArea *m_scroll = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirm = nullptr;
    QLabel *m_bodyText = nullptr;
    QLabel *m_offlineText = nullptr;
    QLabel *m_emailLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLabel *m_confirmLabel = nullptr;
    QPushButton *m_forgot = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_newAccount = nullptr;
    QPushButton *m_connect = nullptr;
};

} // namespace ostrel
