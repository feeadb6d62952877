/*
 * Starts a dbus-daemon child process and takes its address from the first line it prints.
 * Connections get unique names and are closed before the daemon is stopped.
 */
#include "tests/support/private_session_bus.h"

#include <QDBusConnectionInterface>
#include <QUuid>

namespace ostrel::test {

PrivateSessionBus::PrivateSessionBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    // If the daemon does not start, the address stays empty and isRunning() reports false.
    if (!m_daemon.waitForStarted(5000))
        return;
    // Waits in steps of up to 5 s until a whole line is there, or until no more output comes.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString &name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    // Asks the daemon to end, and kills it if it has not ended within 3 s.
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(3000))
        m_daemon.kill();
    m_daemon.waitForFinished(3000);
}

QDBusConnection PrivateSessionBus::connect(const QString &name)
{
    // Connection names are process-wide: make each one unique to this bus.
    const QString unique = name + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connections.append(unique);
    return QDBusConnection::connectToBus(m_address, unique);
}

QProcessEnvironment PrivateSessionBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    return env;
}

} // namespace ostrel::test
