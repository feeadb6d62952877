#pragma once

// Whether the signed-in user is the administrator: the user's verified e-mail address is
// the administrator address of the build, and the cloud's document admins/{uid} holds
// that same e-mail (written here when missing or different, then read back).
//
// Refreshes are not serialised: the account service notifies several times during one
// sign-in, and the refresh that ends last sets the flag.

#include "app/platform/cloud/cloud_user.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace ostrel {

class CloudStore;

class AdminAccess : public QObject {
    Q_OBJECT
public:
    static inline const QString kLogPrefix = QStringLiteral("Admin confirmation skipped: ");

    // `store` is the cloud database of this run (none in offline mode) and must outlive
    // this object; `adminEmail` is the administrator address (the build's by default).
    explicit AdminAccess(CloudStore *store, std::optional<QString> adminEmail = std::nullopt, QObject *parent = nullptr);

    bool isAdmin() const { return m_isAdmin; }

    // Recomputes isAdmin for the user (none: nobody signed in). Never fails: a cloud
    // failure is logged and leaves isAdmin false.
    QCoro::Task<> refresh(std::optional<CloudUser> user);

signals:
    // Only when isAdmin changes.
    void changed();

private:
    QCoro::Task<bool> confirm(CloudUser user);
    void setAdmin(bool isAdmin);

    CloudStore *m_store;
    QString m_adminEmail;
    bool m_isAdmin = false;
};

} // namespace ostrel
