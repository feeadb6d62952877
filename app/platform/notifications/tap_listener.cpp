/*
 * Wraps LocalLineServer so that each received line is emitted as a received signal carrying it as
 * UTF-8 text.
 */
#include "app/platform/notifications/tap_listener.h"

#include "app/platform/notifications/notification_error.h"
#include "app/platform/notifications/reminder_schedule.h"

namespace ostrel {

TapListener::TapListener(LocalLineServer::Limits limits, QObject *parent) : QObject(parent)
{
    // The caller's line length is always replaced by the payload limit, whatever Limits held.
    limits.maxLineBytes = kMaxPayloadBytes;
    m_server = new LocalLineServer(
        limits,
        [this](const QByteArray &line) {
            emit received(QString::fromUtf8(line));
            // Each line gets an empty reply.
            return QByteArray();
        },
        this);
}

bool TapListener::isListening() const
{
    return m_server->isListening();
}

int TapListener::openConnections() const
{
    return m_server->openConnections();
}

void TapListener::listen(const QString &path)
{
    if (!m_server->listen(path))
        throw NotificationError(m_server->errorString());
}

} // namespace ostrel
