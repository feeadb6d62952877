/*
 * Assembles the version page. The session is made first, is owned by the page and is handed to the
 * screen, which sits under the app bar in a frameless scroll area that scrolls only vertically.
 * The first read starts at construction.
 */
#include "app/screens/admin/connected_admin_page.h"

#include "app/core/async.h"
#include "app/screens/admin/admin_screen.h"
#include "app/screens/admin/admin_session.h"
#include "app/widgets/content_width.h"
#include "app/widgets/kit/page_app_bar.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace ostrel {

ConnectedAdminPage::ConnectedAdminPage(bool isAdmin, AuthService &auth, VersionConfigStore versions,
                                       std::optional<QString> adminEmail, QWidget *parent)
    : QWidget(parent), m_session(new AdminSession(isAdmin, auth, versions, std::move(adminEmail), this))
{
    setObjectName(QStringLiteral("admin-page"));
    auto *layout = new QVBoxLayout(this);
    // With no margins or spacing, the bar and the scroll area meet flush.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageAppBar(QStringLiteral("Versions"), this));

    m_screen = new AdminScreen(m_session);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("admin-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new ContentWidth(m_screen));
    layout->addWidget(scroll, 1);

    // The task is not awaited; the prefix labels any failure, and the session's changed signal
    // reports the result.
    fireAndForget(m_session->load(), VersionConfigStore::kReadLogPrefix);
}

} // namespace ostrel
