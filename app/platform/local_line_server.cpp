#include "app/platform/local_line_server.h"

#include "app/core/debug_log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ostrel {

namespace {

constexpr int kBacklog = 64;
const char *const kAnsweredProperty = "ostrelAnswered";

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
    if (!isListening())
        return;
    // Only a socket file that is still this server's own goes.
    const QByteArray native = QFile::encodeName(m_path);
    if (m_inode != 0 && inodeOf(native) == m_inode)
        ::unlink(native.constData());
    closeListener();
    const QList<QLocalSocket *> open = std::exchange(m_connections, {});
    for (QLocalSocket *connection : open) {
        connection->abort();
        connection->deleteLater();
    }
}

void LocalLineServer::acceptPending()
{
    while (m_descriptor >= 0) {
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

void LocalLineServer::take(int descriptor)
{
    if (!fromThisUser(descriptor)) {
        ::close(descriptor);
        return;
    }
    if (m_connections.size() >= m_limits.maxConnections) {
        QLocalSocket *oldest = m_connections.takeFirst();
        oldest->abort();
        oldest->deleteLater();
    }
    auto *connection = new QLocalSocket(this);
    if (!connection->setSocketDescriptor(qintptr(descriptor), QLocalSocket::ConnectedState, QIODevice::ReadWrite)) {
        ::close(descriptor);
        delete connection;
        return;
    }
    m_connections.append(connection);
    auto *deadline = new QTimer(connection);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, connection, &QLocalSocket::abort);
    connect(connection, &QLocalSocket::readyRead, this, [this, connection] { read(connection); });
    connect(connection, &QLocalSocket::disconnected, this, [this, connection] {
        read(connection); // a line that came with the close
        forget(connection);
    });
    deadline->start(m_limits.idleTimeout);
    read(connection);
}

void LocalLineServer::read(QLocalSocket *connection)
{
    if (connection->property(kAnsweredProperty).toBool())
        return;
    if (!connection->canReadLine()) {
        if (connection->bytesAvailable() > m_limits.maxLineBytes)
            connection->abort();
        return;
    }
    QByteArray line = connection->readLine(m_limits.maxLineBytes + 2);
    if (!line.endsWith('\n')) {
        connection->abort();
        return;
    }
    line.chop(1);
    connection->setProperty(kAnsweredProperty, true);
    const QByteArray answer = m_onLine(line);
    if (!m_connections.contains(connection))
        return; // closed meanwhile
    if (!answer.isEmpty())
        connection->write(answer);
    connection->disconnectFromServer(); // once the answer is out
}

void LocalLineServer::forget(QLocalSocket *connection)
{
    if (m_connections.removeOne(connection))
        connection->deleteLater();
}

} // namespace ostrel
