/*
 * Exports this object's slots on the given D-Bus connection as the desktop notification service,
 * so a client on that bus talks to it as it would to a real server. Notify records each request
 * with a new id and returns that id; replacesId is ignored. click() and close() let a test act as
 * the user by sending ActionInvoked and NotificationClosed signals from the same path and
 * interface.
 */
#include "tests/support/stand_in_notification_server.h"

#include <QDBusMessage>

namespace ostrel::test {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

StandInNotificationServer::StandInNotificationServer(QDBusConnection bus, QStringList capabilities)
    : m_bus(std::move(bus)), m_capabilities(std::move(capabilities))
{
    // Counts as registered only when both the object and the service name succeed; the service
    // name is not tried when the object fails.
    m_registered = m_bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
                   m_bus.registerService(kService);
}

StandInNotificationServer::~StandInNotificationServer()
{
    m_bus.unregisterService(kService);
    m_bus.unregisterObject(kPath);
}

uint StandInNotificationServer::Notify(const QString &appName, uint, const QString &, const QString &summary,
                                       const QString &body, const QStringList &actions, const QVariantMap &hints,
                                       int)
{
    // Ids count up from 1 and are not reused while this server lives, even when a client passes an
    // id to replace.
    const quint32 id = m_nextId++;
    m_shown.append({id, appName, summary, body, actions, hints});
    return id;
}

QStringList StandInNotificationServer::GetCapabilities()
{
    return m_capabilities;
}

// The non-const reference parameters become extra reply values after the returned name.
QString StandInNotificationServer::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("Tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("stand-in");
}

void StandInNotificationServer::CloseNotification(uint id)
{
    // A close asked for over D-Bus sends the signal with reason 3, not close()'s default of 2.
    close(id, 3);
}

void StandInNotificationServer::click(quint32 id, const QString &action)
{
    sendSignal(QStringLiteral("ActionInvoked"), {id, action});
}

void StandInNotificationServer::close(quint32 id, quint32 reason)
{
    sendSignal(QStringLiteral("NotificationClosed"), {id, reason});
}

void StandInNotificationServer::sendSignal(const QString &name, const QList<QVariant> &arguments)
{
    // The service name doubles as the interface name, matching the class's D-Bus interface.
    QDBusMessage message = QDBusMessage::createSignal(kPath, kService, name);
    message.setArguments(arguments);
    m_bus.send(message);
}

} // namespace ostrel::test
