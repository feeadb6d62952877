/*
 * Checks whether an address may be opened and routes every open through one replaceable launcher,
 * by default one that passes openable addresses to QDesktopServices.
 */
#include "app/platform/url_launcher.h"

#include <QDesktopServices>

namespace ostrel {

namespace {

class DesktopUrlLauncher : public UrlLauncher {
public:
    bool open(const QUrl &url) override { return isOpenable(url) && QDesktopServices::openUrl(url); }
};

// Not owned: the caller of setInstance keeps the launcher alive while it is installed.
UrlLauncher *installedLauncher = nullptr;

} // namespace

bool UrlLauncher::isOpenable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return false;
    // mailto needs a non-empty path; web addresses need a host.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

UrlLauncher &UrlLauncher::instance()
{
    static DesktopUrlLauncher desktop;
    return installedLauncher ? *installedLauncher : desktop;
}

UrlLauncher *UrlLauncher::setInstance(UrlLauncher *launcher)
{
    return std::exchange(installedLauncher, launcher);
}

} // namespace ostrel
