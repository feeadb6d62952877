#pragma once

// A D-Bus session bus of the test's own (dbus-daemon), so D-Bus tests need no desktop
// session and touch no one else's bus. Ends with the object.
//
//   PrivateSessionBus bus;
//   ASSERT_TRUE(bus.isRunning());
//   QDBusConnection server = bus.connect("server");

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>

namespace ostrel::test {

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // What DBUS_SESSION_BUS_ADDRESS would hold for this bus.
    const QString &address() const { return m_address; }
    // A new connection to the bus; `name` tells the connections of one test apart.
    QDBusConnection connect(const QString &name);
    // The environment of a program that should use this bus as its session bus.
    QProcessEnvironment environment() const;

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace ostrel::test
