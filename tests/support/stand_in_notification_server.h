#pragma once

// A desktop notification server for tests (org.freedesktop.Notifications), on a bus of the
// test's choosing: it records what it is asked to show and sends clicks and closes as a
// real server would.

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace ostrel::test {

class StandInNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        quint32 id;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    // Registers the service on the connection; `capabilities` is what it says it supports.
    explicit StandInNotificationServer(QDBusConnection bus,
                                       QStringList capabilities = {QStringLiteral("actions"), QStringLiteral("body")});
    ~StandInNotificationServer() override;

    bool isRegistered() const { return m_registered; }
    const QList<Shown> &shown() const { return m_shown; }

    // The user clicks the notification (its default action, or another).
    void click(quint32 id, const QString &action = QStringLiteral("default"));
    // The notification goes away (2: dismissed by the user).
    void close(quint32 id, quint32 reason = 2);

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout);
    QStringList GetCapabilities();
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);
    void CloseNotification(uint id);

private:
    void sendSignal(const QString &name, const QList<QVariant> &arguments);

    QDBusConnection m_bus;
    QStringList m_capabilities;
    QList<Shown> m_shown;
    quint32 m_nextId = 1;
    bool m_registered = false;
};

} // namespace ostrel::test
