#pragma once

// A client of the desktop's notification service (org.freedesktop.Notifications on the
// session bus). It shows notifications whose click (their default action) comes back as
// `activated` with the payload given when showing, and forgets each one the service closes.
// Only signals from the service's owner and for ids this client showed are heeded.

#include <QCoroTask>
#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class QDBusMessage;

namespace ostrel {

class FreedesktopNotifications : public QObject {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kDefaultAction = QStringLiteral("default");

    // `appName` is shown as the sender; `appId` names the app's desktop entry.
    FreedesktopNotifications(QString appName, QString appId, QDBusConnection bus = QDBusConnection::sessionBus(),
                             QObject *parent = nullptr);

    // Asks the service about itself. False when no notification service is on the bus;
    // throws NotificationError when the bus cannot be reached or the service fails.
    QCoro::Task<bool> connectToService();
    // Shows a notification and gives the service's id for it. Throws NotificationError.
    QCoro::Task<quint32> show(QString title, QString body, QString payload);

    // Notifications shown and not yet closed.
    int openCount() const { return int(m_payloads.size()); }

signals:
    void activated(const QString &payload);

private slots:
    void onActionInvoked(uint id, const QString &actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    QCoro::Task<QDBusMessage> call(QString method, QList<QVariant> arguments);

    QDBusConnection m_bus;
    QString m_appName;
    QString m_appId;
    std::optional<bool> m_bodyMarkup; // known once the service has told its capabilities
    QHash<quint32, QString> m_payloads;
};

} // namespace ostrel
