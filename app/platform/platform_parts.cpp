/*
 * Lists the desktop services the app needs, each paired with a check that throws a runtime_error
 * naming what is missing, and runs the checks in turn, logging each failure instead of stopping.
 * The checks look at the D-Bus session bus, the reminder program beside the executable, the URL
 * launcher, the clipboard and the system time zone.
 */
#include "app/platform/platform_parts.h"

#include "app/core/debug_log.h"
#include "app/platform/url_launcher.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimeZone>

#include <stdexcept>

namespace ostrel {

namespace {

[[noreturn]] void missing(const QString &why)
{
    // The message becomes the reason logged after the part's name.
    throw std::runtime_error(why.toStdString());
}

// A service on the session bus that runs or that the bus starts when asked.
void needBusService(const QString &service)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        missing(QStringLiteral("no session bus"));
    QDBusConnectionInterface *busInterface = bus.interface();
    if (!busInterface)
        missing(QStringLiteral("no session bus"));
    // A service already running is enough; otherwise the bus must be able to start it on request,
    // so it has to be among the activatable names.
    if (busInterface->isServiceRegistered(service).value())
        return;
    if (!busInterface->activatableServiceNames().value().contains(service))
        missing(service + QStringLiteral(" is not on the session bus"));
}

} // namespace

QList<PlatformPart> desktopPlatformParts()
{
    return {
        {QStringLiteral("notifications"),
         [] {
             needBusService(QStringLiteral("org.freedesktop.Notifications"));
             // The reminder program is looked for in the folder of this executable only, not on
             // the search path.
             const QFileInfo program(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ostrel-reminders")));
             if (!program.isExecutable())
                 missing(QStringLiteral("no reminder program at ") + program.filePath());
         }},
        {QStringLiteral("keychain"), [] { needBusService(QStringLiteral("org.freedesktop.secrets")); }},
        {QStringLiteral("url launcher"), [] { UrlLauncher::instance(); }},
        {QStringLiteral("file dialog"), [] {}}, // Qt's own dialog, always there
        {QStringLiteral("sharing"),
         [] {
             if (!QGuiApplication::clipboard())
                 missing(QStringLiteral("no clipboard"));
         }},
        {QStringLiteral("time zone"),
         [] {
             if (!QTimeZone::systemTimeZone().isValid())
                 missing(QStringLiteral("the device's time zone is unknown"));
         }},
    };
}

void registerPlatformParts(const QList<PlatformPart> &parts)
{
    // Every part is checked even after one fails, since a failure only goes to the debug log.
    for (const PlatformPart &part : parts) {
        try {
            part.check();
        } catch (const std::exception &error) {
            debugLog(QStringLiteral("Platform part unavailable: ") + part.name + QStringLiteral(": ") +
                     QString::fromUtf8(error.what()));
        }
    }
}

} // namespace ostrel
