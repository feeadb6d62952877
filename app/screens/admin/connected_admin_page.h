#pragma once

// The administrator's version page (key "admin-page"): an app bar "Versions" over the
// scrolling editor of the cloud's release policy, which reads the document once as it opens.
// My page pushes it for the administrator.
//
//   stack->pushPage(new ConnectedAdminPage(admin.isAdmin(), auth, VersionConfigStore(&cloud->store())));

#include "app/services/updates/version_config_store.h"

#include <QWidget>

#include <optional>

namespace ostrel {

class AdminScreen;
class AdminSession;
class AuthService;

class ConnectedAdminPage : public QWidget {
    Q_OBJECT
public:
    // `isAdmin` is the administrator flag as known now; `adminEmail` the administrator
    // address (the build's by default). `auth` must outlive the page.
    ConnectedAdminPage(bool isAdmin, AuthService &auth, VersionConfigStore versions,
                       std::optional<QString> adminEmail = std::nullopt, QWidget *parent = nullptr);

    AdminSession *session() const { return m_session; }
    AdminScreen *screen() const { return m_screen; }

private:
    AdminSession *m_session;
    AdminScreen *m_screen;
};

} // namespace ostrel
