#pragma once

// The app's end of the local socket over which the reminder program hands over a tapped
// reminder while the app runs: one payload line per connection. The socket is open to
// this user only, and it survives a flood of idle or endless connections and running out of
// descriptors (see LocalLineServer).

#include "app/platform/local_line_server.h"

#include <QObject>
#include <QString>

namespace ostrel {

class TapListener : public QObject {
    Q_OBJECT
public:
    // The limits' line length is the payload's (kMaxPayloadBytes).
    explicit TapListener(LocalLineServer::Limits limits = {}, QObject *parent = nullptr);

    // Listens at the path, replacing a socket file left by an app that ended. Throws
    // NotificationError.
    void listen(const QString &path);
    bool isListening() const;
    int openConnections() const;

signals:
    void received(const QString &payload);

private:
    LocalLineServer *m_server;
};

} // namespace ostrel
