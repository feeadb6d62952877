#pragma once

// Opens web pages and mail addresses in the desktop's own programs. Code opens addresses only
// through UrlLauncher::instance(); tests put a recording launcher in its place
// (tests/support/recording_url_launcher.h).
//
//   if (!UrlLauncher::instance().open(QUrl(QStringLiteral("mailto:") + address)))
//       showAddress(address);

#include <QUrl>

namespace ostrel {

class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;

    // Hands the address to the desktop; false when it could not be opened. Only web pages
    // (http, https) and mail (mailto) are opened; anything else is refused.
    virtual bool open(const QUrl &url) = 0;

    static bool isOpenable(const QUrl &url);

    // The launcher in use: the desktop's unless a test set another.
    static UrlLauncher &instance();
    // Puts `launcher` in place (nullptr: the desktop's again) and returns the previous one.
    static UrlLauncher *setInstance(UrlLauncher *launcher);
};

} // namespace ostrel
