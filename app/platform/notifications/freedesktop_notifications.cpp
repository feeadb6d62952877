/*
 * Talks to the desktop notification service over D-Bus. Every request goes through call, an
 * asynchronous method call with a timeout whose error replies are returned rather than thrown, and
 * the callers turn errors into NotificationError. connectToService learns whether the service
 * renders body markup, which show needs before escaping the body. show records each returned id
 * with its payload. The two bus signals then use that table: a default-action click emits
 * activated with the payload, and a close forgets the id.
 */
#include "app/platform/notifications/freedesktop_notifications.h"

#include "app/platform/notifications/notification_error.h"

#include <QCoroDBusPendingCall>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace ostrel {

namespace {
constexpr int kCallTimeoutMs = 10000;
constexpr int kNoTimeout = -1; // the service's own default display time
const QString kBodyMarkup = QStringLiteral("body-markup");

// Separates no service on the bus, which makes connectToService answer false, from other failures,
// which throw; a timed-out call has neither name and so throws.
bool isMissingService(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    return name == QDBusError::errorString(QDBusError::ServiceUnknown) ||
           name == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
}
} // namespace

FreedesktopNotifications::FreedesktopNotifications(QString appName, QString appId, QDBusConnection bus,
                                                   QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_appName(std::move(appName)), m_appId(std::move(appId))
{
    // Naming the service makes the bus deliver only signals sent by its current owner.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

QCoro::Task<QDBusMessage> FreedesktopNotifications::call(QString method, QList<QVariant> arguments)
{
    // A disconnected bus throws before any message is built; other failures come back as an
    // ErrorMessage reply for the caller to examine.
    if (!m_bus.isConnected())
        throw NotificationError(QStringLiteral("no session bus: ") + m_bus.lastError().message());
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = m_bus.asyncCall(message, kCallTimeoutMs);
    co_return co_await qCoro(pending).waitForFinished();
}

QCoro::Task<bool> FreedesktopNotifications::connectToService()
{
    const QDBusMessage info = co_await call(QStringLiteral("GetServerInformation"), {});
    if (info.type() == QDBusMessage::ErrorMessage) {
        if (isMissingService(info))
            co_return false;
        throw NotificationError(QStringLiteral("the notification service failed: ") + info.errorMessage());
    }
    const QDBusMessage capabilities = co_await call(QStringLiteral("GetCapabilities"), {});
    if (capabilities.type() == QDBusMessage::ErrorMessage || capabilities.arguments().isEmpty())
        throw NotificationError(QStringLiteral("the notification service failed: ") + capabilities.errorMessage());
    // Set only after both calls succeed, so after any failure m_bodyMarkup stays unset and the
    // next show asks again.
    m_bodyMarkup = capabilities.arguments().constFirst().toStringList().contains(kBodyMarkup);
    co_return true;
}

QCoro::Task<quint32> FreedesktopNotifications::show(QString title, QString body, QString payload)
{
    // Capabilities are fetched on the first show when no connectToService has succeeded yet, and a
    // missing service is then an error. With markup, a body "5 < 6" is sent as "5 &lt; 6".
    if (!m_bodyMarkup) {
        const bool present = co_await connectToService();
        if (!present)
            throw NotificationError(QStringLiteral("no notification service is running"));
    }
    // Where the service reads the body as markup, verse text must stay plain text.
    const QString shownBody = *m_bodyMarkup ? body.toHtmlEscaped() : body;
    const QVariantMap hints{{QStringLiteral("desktop-entry"), m_appId}};
    const QStringList actions{kDefaultAction, QStringLiteral("Open")};
    // Notify's arguments in order: app name, 0 as replaces_id so a new notification is made, no
    // icon, summary, body, action key and label pairs, hints, and -1 as the timeout.
    const QList<QVariant> arguments{m_appName, quint32(0),  QString(), title, shownBody,
                                    actions,   hints,       qint32(kNoTimeout)};
    const QDBusMessage reply = co_await call(QStringLiteral("Notify"), arguments);
    // An error or empty reply throws before anything is recorded, so no payload is kept for a
    // notification that was not shown.
    if (reply.type() == QDBusMessage::ErrorMessage || reply.arguments().isEmpty())
        throw NotificationError(QStringLiteral("the notification was not shown: ") + reply.errorMessage());
    const quint32 id = reply.arguments().constFirst().toUInt();
    // A reused id replaces the older payload; the entry stays until NotificationClosed arrives for
    // that id.
    m_payloads.insert(id, payload);
    co_return id;
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString &actionKey)
{
    const auto it = m_payloads.constFind(id);
    // Ids this client did not show and actions other than the default click are ignored; the
    // payload is kept until the close signal.
    if (it == m_payloads.constEnd() || actionKey != kDefaultAction)
        return;
    emit activated(*it);
}

void FreedesktopNotifications::onNotificationClosed(uint id, uint /*reason*/)
{
    // The close reason is not used: every close, whatever its reason, forgets the payload.
    m_payloads.remove(id);
}

} // namespace ostrel
