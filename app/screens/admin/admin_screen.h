#pragma once

// The version page's body: the editor of the release policy (per platform the latest and
// minimum versions, the store link and the force switch; the Norvan and English notes) or,
// when the account does not pass the administrator test, a sign-in form; the last message
// under either. Fixed English texts.
//
// The fields are filled when it is made, and again whenever a read hands in a document;
// switching between editor and sign-in keeps what was typed.

#include "app/services/updates/version_config.h"

#include <QMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace ostrel {

class AdminSession;
class SwitchRow;

class AdminScreen : public QWidget {
    Q_OBJECT
public:
    explicit AdminScreen(AdminSession *session, QWidget *parent = nullptr);

    // Puts the config into the fields (a missing platform counts as the empty release).
    void fill(const VersionConfig &config);
    // The policy as typed, with the Korean notes and the history of the loaded document.
    VersionConfig collect() const;

private:
    struct PlatformFields {
        QLineEdit *latest = nullptr;
        QLineEdit *minimum = nullptr;
        QLineEdit *storeUrl = nullptr;
        SwitchRow *force = nullptr;
    };

    QWidget *buildEditor();
    QWidget *buildSignIn();
    void refresh();
    void save();
    void signIn();

    AdminSession *m_session;
    QWidget *m_editor = nullptr;
    QWidget *m_signInForm = nullptr;
    QLabel *m_signedInAs = nullptr;
    QLabel *m_loadStatus = nullptr;
    QPushButton *m_reload = nullptr;
    QMap<QString, PlatformFields> m_platforms;
    QPlainTextEdit *m_notesNw = nullptr;
    QPlainTextEdit *m_notesEn = nullptr;
    QPushButton *m_save = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_signIn = nullptr;
    QLabel *m_signInUser = nullptr;
    QLabel *m_message = nullptr;
};

} // namespace ostrel
