#include "app/platform/notifications/tap_listener.h"

#include "app/platform/notifications/notification_error.h"
#include "app/platform/notifications/reminder_schedule.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace ostrel {

TapListener::TapListener(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TapListener::accept);
}

bool TapListener::isListening() const
{
    return m_server->isListening();
}

void TapListener::listen(const QString &path)
{
    if (m_server->isListening())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!m_server->listen(path)) {
        // A socket file left behind by an app that ended blocks the path.
        QLocalServer::removeServer(path);
        if (!m_server->listen(path))
            throw NotificationError(QStringLiteral("Could not listen at %1: %2").arg(path, m_server->errorString()));
    }
}

void TapListener::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        read(socket);
    }
}

void TapListener::read(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxPayloadBytes)
            socket->abort();
        return;
    }
    QByteArray line = socket->readLine(kMaxPayloadBytes + 1);
    line.chop(1); // the newline
    socket->disconnectFromServer();
    emit received(QString::fromUtf8(line));
}

} // namespace ostrel
