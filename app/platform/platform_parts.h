#pragma once

// The desktop services the app leans on, looked at once at start in a fixed order (the
// notification service with the reminder program, the keychain, the URL launcher, the file
// dialog, sharing, the device time zone). A missing one is only written to the debug log
// ("Platform part unavailable: <name>: <why>"): each feature says so itself when it is used.

#include <QList>
#include <QString>

#include <functional>

namespace ostrel {

struct PlatformPart {
    QString name;
    std::function<void()> check; // throws std::exception naming what is missing
};

// The desktop's parts in their order. Needs the application object.
QList<PlatformPart> desktopPlatformParts();

// Runs each check in order; a failure is logged and the next part follows.
void registerPlatformParts(const QList<PlatformPart> &parts);

} // namespace ostrel
