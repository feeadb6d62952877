#include "app/platform/local_line_server.h"

#include "app/core/debug_log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ostrel {

namespace {

constexpr int kBacklog = 64;
// Connections taken in one turn of the event loop: a client that connects without end does
// not keep the loop from the rest of the app.
constexpr int kAcceptsPerTurn = kBacklog;
constexpr qsizetype kReadChunk = 4096;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool socketAddress(const QByteArray &native, sockaddr_un *address)
{
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

// Whether a program answers at the socket: a connection is taken, or the queue of waiting
// connections is full.
bool someoneListens(const sockaddr_un &address)
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return true; // cannot tell: leave the file alone
    const int result = ::connect(probe, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    const int error = errno;
    ::close(probe);
    return result == 0 || error == EAGAIN || error == EINPROGRESS;
}

quint64 inodeOf(const QByteArray &native)
{
    struct stat info {};
    if (::stat(native.constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return 0;
    return info.st_ino;
}

bool fromThisUser(int descriptor)
{
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
#else
    Q_UNUSED(descriptor);
    return true; // the folder's own permissions keep other users out
#endif
}

// Whether a connection waits to be taken at the listening socket.
bool connectionWaiting(int listener)
{
    pollfd entry{listener, POLLIN, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN);
}

} // namespace

int bindUserSocket(const QString &path, bool replace, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (!socketAddress(native, &address)) {
        *error = QStringLiteral("Cannot listen at %1: the path is too long").arg(path);
        return -1;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (descriptor < 0) {
        *error = QStringLiteral("Cannot listen at %1: %2").arg(path, systemError(errno));
        return -1;
    }
    if (replace)
        ::unlink(native.constData());
    for (int attempt = 0;; ++attempt) {
        if (::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
            break;
        const int bindError = errno;
        // A socket file no one answers at was left by a program that ended.
        if (bindError == EADDRINUSE && attempt == 0 && !someoneListens(address)) {
            ::unlink(native.constData());
            continue;
        }
        *error = bindError == EADDRINUSE
                     ? QStringLiteral("Cannot listen at %1: another program listens there").arg(path)
                     : QStringLiteral("Cannot listen at %1: %2").arg(path, systemError(bindError));
        ::close(descriptor);
        return -1;
    }
    // The runtime folder is the user's own already; the file is too.
    ::chmod(native.constData(), S_IRUSR | S_IWUSR);
    if (::listen(descriptor, kBacklog) != 0) {
        *error = QStringLiteral("Cannot listen at %1: %2").arg(path, systemError(errno));
        ::close(descriptor);
        ::unlink(native.constData());
        return -1;
    }
    return descriptor;
}

QString userSocketPath(const QString &dataFolder, const QString &kind)
{
    // The folder as the file system names it, also before it exists: its nearest existing
    // ancestor resolved, the rest appended.
    QString rest;
    QFileInfo existing(QDir::cleanPath(QDir(dataFolder).absolutePath()));
    while (!existing.exists() && !existing.isRoot()) {
        rest = QStringLiteral("/") + existing.fileName() + rest;
        existing = QFileInfo(existing.absolutePath());
    }
    const QString key = existing.canonicalFilePath() + rest;
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(runtime).filePath(QStringLiteral("ostrel-") + QString::fromLatin1(digest) + u'.' + kind);
}

struct LocalLineServer::Connection {
    int descriptor = -1;
    QSocketNotifier *notifier = nullptr;
    QTimer *deadline = nullptr;
    QByteArray received; // the line so far
};

LocalLineServer::LocalLineServer(Limits limits, LineHandler onLine, QObject *parent)
    : QObject(parent), m_limits(limits), m_onLine(std::move(onLine)), m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, [this] {
        // The socket file may have gone meanwhile (a cleaned runtime folder): bind it anew.
        if (inodeOf(QFile::encodeName(m_path)) != m_inode) {
            QString error;
            const int descriptor = bindUserSocket(m_path, false, &error);
            if (descriptor < 0) {
                debugLog(QStringLiteral("Local socket: ") + error);
                m_retry->start(m_limits.retryDelay);
                return;
            }
            const QString path = m_path;
            closeListener();
            adopt(descriptor, path);
            return;
        }
        m_notifier->setEnabled(true);
        acceptPending();
    });
}

LocalLineServer::~LocalLineServer()
{
    close();
}

bool LocalLineServer::listen(const QString &path)
{
    if (isListening())
        return true;
    const int descriptor = bindUserSocket(path, false, &m_error);
    if (descriptor < 0)
        return false;
    adopt(descriptor, path);
    return true;
}

void LocalLineServer::adopt(int descriptor, const QString &path)
{
    m_descriptor = descriptor;
    m_path = path;
    m_inode = inodeOf(QFile::encodeName(path));
    m_full = false;
    m_notifier = new QSocketNotifier(qintptr(descriptor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalLineServer::acceptPending);
    m_error.clear();
}

void LocalLineServer::closeListener()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_retry->stop();
}

void LocalLineServer::close()
{
    if (isListening()) {
        // Only a socket file that is still this server's own goes.
        const QByteArray native = QFile::encodeName(m_path);
        if (m_inode != 0 && inodeOf(native) == m_inode)
            ::unlink(native.constData());
        closeListener();
    }
    while (!m_connections.isEmpty())
        drop(m_connections.constLast());
}

void LocalLineServer::acceptPending()
{
    for (int taken = 0; m_descriptor >= 0 && taken < kAcceptsPerTurn; ++taken) {
        if (m_connections.size() >= m_limits.maxConnections) {
            if (!connectionWaiting(m_descriptor))
                return;
            const bool room = makeRoom();
            if (m_descriptor < 0)
                return; // a handler closed the server
            if (!room) {
                // The waiting connections stay queued until an open one is done.
                m_full = true;
                m_notifier->setEnabled(false);
                return;
            }
        }
        const int descriptor = ::accept4(m_descriptor, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor >= 0) {
            take(descriptor);
            continue;
        }
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return;
        // Out of descriptors (or memory): the waiting connections stay queued until then.
        m_error = systemError(error);
        debugLog(QStringLiteral("Local socket: could not take a connection at %1 (%2); trying again shortly")
                     .arg(m_path, m_error));
        m_notifier->setEnabled(false);
        m_retry->start(m_limits.retryDelay);
        return;
    }
}

bool LocalLineServer::makeRoom()
{
    // Lines that have arrived are handled first: their connections go by themselves.
    const QList<Connection *> open = m_connections;
    for (Connection *connection : open) {
        if (m_connections.contains(connection))
            read(connection);
    }
    if (m_connections.size() < m_limits.maxConnections)
        return true;
    for (Connection *connection : std::as_const(m_connections)) {
        if (connection->received.isEmpty()) {
            drop(connection);
            return true;
        }
    }
    return false;
}

void LocalLineServer::take(int descriptor)
{
    if (!fromThisUser(descriptor)) {
        ::close(descriptor);
        return;
    }
    auto *connection = new Connection;
    connection->descriptor = descriptor;
    connection->notifier = new QSocketNotifier(qintptr(descriptor), QSocketNotifier::Read, this);
    connection->deadline = new QTimer(this);
    connection->deadline->setSingleShot(true);
    m_connections.append(connection);
    connect(connection->notifier, &QSocketNotifier::activated, this, [this, connection] { read(connection); });
    connect(connection->deadline, &QTimer::timeout, this, [this, connection] { drop(connection); });
    connection->deadline->start(m_limits.idleTimeout);
    read(connection); // what came with the connection
}

void LocalLineServer::read(Connection *connection)
{
    for (;;) {
        char chunk[kReadChunk];
        const ssize_t got = ::recv(connection->descriptor, chunk, sizeof(chunk), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest of the line comes later
        if (got <= 0) {
            drop(connection); // ended (a line without its newline is no line) or failed
            return;
        }
        connection->received.append(chunk, qsizetype(got));
        const qsizetype end = connection->received.indexOf('\n');
        if (end > m_limits.maxLineBytes || (end < 0 && connection->received.size() > m_limits.maxLineBytes)) {
            drop(connection);
            return;
        }
        if (end >= 0)
            break;
    }
    // The line is taken out of the server's hands before the handler runs, so nothing the
    // handler does can close this connection under it.
    const QByteArray line = connection->received.left(connection->received.indexOf('\n'));
    const int descriptor = std::exchange(connection->descriptor, -1);
    drop(connection);
    const QByteArray answer = m_onLine(line);
    // The socket's buffer is empty: a short answer goes out at once (a client that has gone
    // does not need it).
    if (!answer.isEmpty())
        ::send(descriptor, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(descriptor);
}

void LocalLineServer::drop(Connection *connection)
{
    if (!m_connections.removeOne(connection))
        return;
    // The notifier or the timer may be the sender of the call that got here.
    connection->notifier->setEnabled(false);
    connection->notifier->deleteLater();
    connection->deadline->stop();
    connection->deadline->deleteLater();
    if (connection->descriptor >= 0)
        ::close(connection->descriptor);
    delete connection;
    if (m_full && m_notifier) {
        m_full = false;
        m_notifier->setEnabled(true); // the queued connections come on the next turn
    }
}

} // namespace ostrel
