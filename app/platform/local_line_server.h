#pragma once

// A local socket that takes one line per connection from programs of this user: a second
// start of Ostrel handing over its arguments, the reminder program handing over a click.
//
// It stays up whatever its clients do: a connection that has not sent its line within
// `idleTimeout` is closed; a connection from another user is closed at once; and when
// accepting fails (the process is out of descriptors) it waits `retryDelay` and takes
// connections again, binding the path anew should the socket file have gone. (Qt's own
// QLocalServer closes itself and removes its socket file on the first failed accept.)
//
// A line is never lost to a burst of clients: each connection is read as soon as it is taken,
// and past `maxConnections` open ones what has arrived on them is read first. Only then does
// the oldest connection that has sent nothing make room; when every open one has begun its
// line, the rest wait in the socket's queue until one of them is done.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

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
    // Answers a line (without its newline); a non-empty answer, of a few bytes, is sent back in
    // one go before the connection closes. The handler must not destroy the server.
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
    struct Connection;

    void acceptPending();
    // Makes room for one more connection; false when every open one has begun its line.
    bool makeRoom();
    void closeListener();
    void take(int descriptor);
    // Reads what has arrived; the connection goes once its line is handled, it ends or it errs.
    void read(Connection *connection);
    void drop(Connection *connection);

    Limits m_limits;
    LineHandler m_onLine;
    QString m_path;
    int m_descriptor = -1;
    quint64 m_inode = 0; // of the socket file this server bound
    QSocketNotifier *m_notifier = nullptr;
    QTimer *m_retry;
    QList<Connection *> m_connections; // oldest first
    bool m_full = false; // not accepting until an open connection goes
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
