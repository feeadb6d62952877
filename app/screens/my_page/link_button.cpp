/*
 * Builds a link button whose click asks the URL launcher to open its address. When that fails, a
 * snack bar shows the address itself.
 */
#include "app/screens/my_page/link_button.h"

#include "app/platform/url_launcher.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/overlay_host.h"

#include <QPushButton>

namespace ostrel {

QPushButton *makeLinkButton(const QString &key, const QString &label, const QString &address, QWidget *parent)
{
    auto *button = new PushButton(label, parent);
    button->setObjectName(key);
    button->setToolTip(address);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    // The button is the connection's context, so the handler is removed together with the button.
    QObject::connect(button, &QPushButton::clicked, button, [button, address] {
        if (UrlLauncher::instance().open(QUrl(address)))
            return;
        // The fallback message appears only when an overlay host is found and the button is still
        // visible.
        if (OverlayHost *host = OverlayHost::of(button); host && button->isVisible())
            host->showSnackBar(address, OverlayHost::kDefaultSnackBarDuration);
    });
    return button;
}

} // namespace ostrel
