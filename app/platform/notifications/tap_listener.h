#pragma once

// The app's end of the local socket over which the reminder program hands over a tapped
// reminder while the app runs: one payload line per connection. The socket is open to
// this user only.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace ostrel {

class TapListener : public QObject {
    Q_OBJECT
public:
    explicit TapListener(QObject *parent = nullptr);

    // Listens at the path, replacing a socket file left by an app that ended. Throws
    // NotificationError.
    void listen(const QString &path);
    bool isListening() const;

signals:
    void received(const QString &payload);

private:
    void accept();
    void read(QLocalSocket *socket);

    QLocalServer *m_server;
};

} // namespace ostrel
