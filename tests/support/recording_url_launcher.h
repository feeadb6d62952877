#pragma once

// A URL launcher that records what it was asked to open instead of opening it, installed for
// its own lifetime. `succeeds` false makes every open fail, as a desktop without a browser does.

#include "app/platform/url_launcher.h"

#include <QList>

namespace ostrel::test {

class RecordingUrlLauncher : public UrlLauncher {
public:
    RecordingUrlLauncher() : m_previous(UrlLauncher::setInstance(this)) {}
    ~RecordingUrlLauncher() override { UrlLauncher::setInstance(m_previous); }

    bool open(const QUrl &url) override
    {
        opened.append(url);
        return succeeds && isOpenable(url);
    }

    QList<QUrl> opened;
    bool succeeds = true;

private:
    UrlLauncher *m_previous;
};

} // namespace ostrel::test
