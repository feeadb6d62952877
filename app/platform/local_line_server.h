#pragma once

// A local socket that takes one line per connection from programs of this user: a second
// start of Ostrel handing over its arguments, the reminder program handing over a click.
//
// It stays up whatever its clients do: a connection that has not sent its line within
// `idleTimeout` is closed; past `maxConnections` open ones the oldest is closed to make room;
// a connection from another user is closed at once; and when accepting fails (the process
// is out of descriptors) it waits `retryDelay` and takes connections again, binding the
// path anew should the socket file have gone. (Qt's own QLocalServer closes itself and
// removes its socket file on the first failed accept.)

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

class QLocalSocket;
class QSocketNotifier;
class QTimer;

namespace ostrel {

class LocalLineServer : public QObject {
    Q_OBJECT
public:
    struct Limits {
        qsizetype maxLineBytes = 4096; // without the newline; a longer line closes the connection
        int maxConnections = 16;
        std::chrono::milliseconds idleTimeout{3000};
        std::chrono::milliseconds retryDelay{1000};
    };
    // Answers a line (without its newline); a non-empty answer is written back before the
    // connection closes.
    using LineHandler = std::function<QByteArray(const QByteArray &line)>;

    LocalLineServer(Limits limits, LineHandler onLine, QObject *parent = nullptr);
    ~LocalLineServer() override;

    // Listens at the path. A socket file no one answers at (left by a program that ended) is
    // replaced; one another program listens at is left alone and the call fails.
    bool listen(const QString &path);
    // Takes over a socket already bound and listening at the path (see bindUserSocket).
    void adopt(int descriptor, const QString &path);
    // Stops taking connections and removes the socket file; open connections are closed.
    void close();

    bool isListening() const { return m_descriptor >= 0; }
    QString errorString() const { return m_error; }
    int openConnections() const { return int(m_connections.size()); }

private:
    void acceptPending();
    void closeListener();
    void take(int descriptor);
    void read(QLocalSocket *connection);
    void forget(QLocalSocket *connection);

    Limits m_limits;
    LineHandler m_onLine;
    QString m_path;
    int m_descriptor = -1;
    quint64 m_inode = 0; // of the socket file this server bound
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_retry;
    QList<QLocalSocket *> m_connections; // oldest first
    QString m_error;
};

// Binds a listening socket at the path, open to this user only (mode 0600, and connections
// from other users are refused on accept). With `replace`, any file at the path is removed
// first (for a caller that holds the path's lock); without it, only a socket no one listens
// at is. Gives the descriptor, or -1 with the reason in `error`.
int bindUserSocket(const QString &path, bool replace, QString *error);

// The path of a user-only socket that belongs to one data folder: in the user's runtime
// folder, named after the folder, so programs on other data folders never meet.
QString userSocketPath(const QString &dataFolder, const QString &kind);

} // namespace ostrel
