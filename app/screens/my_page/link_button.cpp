#include "app/screens/my_page/link_button.h"

#include "app/platform/url_launcher.h"
#include "app/widgets/kit/overlay_host.h"

namespace ostrel {

LinkButton::LinkButton(const QString &key, const QString &label, const QString &address, QWidget *parent)
    : QPushButton(label, parent), m_address(address)
{
    setObjectName(key);
    setToolTip(address);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, &LinkButton::openAddress);
}

void LinkButton::openAddress()
{
    if (UrlLauncher::instance().open(QUrl(m_address)))
        return;
    if (OverlayHost *host = OverlayHost::of(this); host && isVisible())
        host->showSnackBar(m_address, OverlayHost::kDefaultSnackBarDuration);
}

} // namespace ostrel
