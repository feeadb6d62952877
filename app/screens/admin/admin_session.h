#pragma once

// The state of the administrator's version page, apart from its widgets: the policy as the
// cloud last answered it, whether the account may edit it, and the running sign-in and save
// with the message they leave.
//
// A save replaces the whole cloud document, so it is allowed only once a read has answered
// what the cloud holds (or no cloud is configured, where the save only says so): a failed
// read keeps saving off, says why, and can be tried again.

#include "app/services/updates/version_config_store.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace ostrel {

class AuthService;

class AdminSession : public QObject {
    Q_OBJECT
public:
    static inline const QString kSavedMessage = QStringLiteral("Saved.");

    enum class LoadState { loading, loaded, failed };

    // `isAdmin` is the administrator flag as known when the page opened; `adminEmail` the
    // administrator address (the build's by default). `auth` must outlive the session.
    AdminSession(bool isAdmin, AuthService &auth, VersionConfigStore versions,
                 std::optional<QString> adminEmail = std::nullopt, QObject *parent = nullptr);

    // The flag at opening and the signed-in account passes the administrator test now.
    bool editorMode() const;
    // The signed-in user's e-mail, if any.
    std::optional<QString> userEmail() const;
    // The e-mail shown in "Signed in as": the user's, else the administrator address.
    QString signedInAs() const;

    LoadState loadState() const { return m_loadState; }
    const QString &loadError() const { return m_loadError; }
    // The document last handed in by a read; none until one answered.
    const std::optional<VersionConfig> &config() const { return m_config; }
    bool canSave() const { return m_loadState == LoadState::loaded && !m_saving; }

    bool isSigningIn() const { return m_signingIn; }
    bool isSaving() const { return m_saving; }
    const std::optional<QString> &message() const { return m_message; }

    // Reads the document (once when the page opens; again on "Load again").
    QCoro::Task<> load();
    // Signs in; the answer (none on success, else the error text) becomes the message.
    QCoro::Task<std::optional<QString>> signIn(QString email, QString password);
    // Saves the config; "Saved." or the failure becomes the message.
    QCoro::Task<std::optional<QString>> save(VersionConfig config);

signals:
    void changed();
    // A read handed in a document: the fields are filled from it again.
    void documentArrived(const VersionConfig &config);

private:
    bool m_isAdmin;
    AuthService &m_auth;
    VersionConfigStore m_versions;
    QString m_adminEmail;
    LoadState m_loadState = LoadState::loading;
    QString m_loadError;
    std::optional<VersionConfig> m_config;
    bool m_signingIn = false;
    bool m_saving = false;
    std::optional<QString> m_message;
};

} // namespace ostrel
