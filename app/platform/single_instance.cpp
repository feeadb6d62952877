/*
 * Keeps one running process per socket path: the one holding an exclusive flock on the path plus
 * ".lock", which also binds a Unix socket at the path. claim() loops until its deadline, trying
 * that lock and otherwise sending the arguments as one compact JSON array line and waiting for the
 * reply "ok\n". The bound descriptor waits in m_listening until serve() moves it into a
 * LocalLineServer, whose lines go through answer() into argumentsReceived. The lock stays held
 * until destruction, so a later start keeps retrying until the running process ends.
 */
#include "app/platform/single_instance.h"

#include "app/core/debug_log.h"
#include "app/platform/local_line_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ostrel {

namespace {

using Clock = std::chrono::steady_clock;

// Pause between rounds of claim(), each of which tries the lock and then the socket; it is capped
// by the time left.
constexpr std::chrono::milliseconds kRetryInterval{20};
constexpr qsizetype kMaxRequestBytes = 64 * 1024;
// The exact reply that handOver requires and that answer() gives.
const QByteArray kAnswer = QByteArrayLiteral("ok\n");

// Zero once the deadline has passed, so poll() returns at once rather than blocking forever on a
// negative timeout.
int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for the descriptor to be ready for `events`; false at the deadline or on an error.
bool waitFor(int descriptor, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{descriptor, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsLeft(deadline));
        if (ready > 0)
            return true;
        // A signal interruption (EINTR) retries with the time then left.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Owns a descriptor and closes it on scope exit, so every return in handOver releases the socket.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(std::move(socketPath))
{
}

SingleInstance::~SingleInstance()
{
    stopServing();
    // Not yet served: the bound socket is closed and its file removed here.
    if (m_listening >= 0) {
        ::close(m_listening);
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
    // The lock goes last: the store's last write (as the application object goes) is done.
    if (m_lock >= 0)
        ::close(m_lock);
}

QString SingleInstance::socketPathFor(const QString &dataFolder)
{
    return userSocketPath(dataFolder, QStringLiteral("instance"));
}

SingleInstance::Claim SingleInstance::claim(const QStringList &arguments, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    QByteArray request;
    for (;;) {
        if (tryLock()) {
            // An unguarded run (m_lock still -1) binds no socket, so nobody can hand over to it.
            if (m_lock >= 0) {
                QString error;
                m_listening = bindUserSocket(m_socketPath, true, &error);
                if (m_listening < 0)
                    debugLog(QStringLiteral("Single instance: ") + error);
            }
            return Claim::primary;
        }
        // Built once, on the first round that finds the lock held: arguments a and b give
        // ["a","b"] and a newline.
        if (request.isEmpty())
            request = QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n';
        if (handOver(request, deadline))
            return Claim::handedOver;
        // Checked after the attempt, so even a zero timeout tries once.
        if (Clock::now() >= deadline)
            return Claim::noAnswer;
        // The running one is still starting, or is ending: ask again shortly.
        std::this_thread::sleep_for(std::min<Clock::duration>(kRetryInterval, deadline - Clock::now()));
    }
}

bool SingleInstance::tryLock()
{
    const QString path = m_socketPath + QStringLiteral(".lock");
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // A non-blocking exclusive flock; the descriptor stays open for as long as the lock must be
    // held.
    if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        m_lock = descriptor;
        return true;
    }
    // Saved before close() can change errno; if open() failed, it is open's error.
    const int error = errno;
    if (descriptor >= 0)
        ::close(descriptor);
    // Only a lock held elsewhere makes this a later start; any other failure lets this process run
    // without the check.
    if (descriptor >= 0 && error == EWOULDBLOCK)
        return false;
    debugLog(QStringLiteral("Single instance: cannot lock %1: %2; running without the check")
                 .arg(path, QString::fromLocal8Bit(std::strerror(error))));
    m_unguarded = true;
    return true;
}

bool SingleInstance::handOver(const QByteArray &request, Clock::time_point deadline) const
{
    const QByteArray native = QFile::encodeName(m_socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps a terminating zero only if the path is shorter than sun_path.
    if (size_t(native.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));

    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return false;
    // Non-blocking, so an in-progress connect waits for writability within the deadline; a refused
    // or missing socket returns false and claim() retries.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 &&
        (errno != EINPROGRESS || !waitFor(socket.get(), POLLOUT, deadline)))
        return false;

    qsizetype sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
        const ssize_t written = ::send(socket.get(), request.constData() + sent, size_t(request.size() - sent),
                                       MSG_NOSIGNAL);
        if (written > 0) {
            sent += written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            if (!waitFor(socket.get(), POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }

    QByteArray reply;
    char buffer[16];
    // Stops at a newline or at three bytes; anything but exactly "ok\n" fails the comparison
    // below.
    while (!reply.contains('\n') && reply.size() < kAnswer.size()) {
        const ssize_t got = ::recv(socket.get(), buffer, sizeof(buffer), 0);
        if (got > 0) {
            reply.append(buffer, got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && errno == EAGAIN) {
            if (!waitFor(socket.get(), POLLIN, deadline))
                return false;
        } else {
            return false; // closed without an answer: it is ending
        }
    }
    return reply == kAnswer;
}

void SingleInstance::serve()
{
    // Does nothing when unguarded, when binding failed, or when already serving.
    if (m_listening < 0 || m_server)
        return;
    LocalLineServer::Limits limits;
    limits.maxLineBytes = kMaxRequestBytes;
    m_server = new LocalLineServer(limits, [this](const QByteArray &line) { return answer(line); }, this);
    // std::exchange leaves -1 behind, so the destructor will not close or unlink the descriptor
    // the server now owns.
    m_server->adopt(std::exchange(m_listening, -1), m_socketPath);
    // Quitting: later starts wait for the lock instead, so they start once this one has ended.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SingleInstance::stopServing);
}

void SingleInstance::stopServing()
{
    delete m_server; // removes the socket file
    m_server = nullptr;
}

QByteArray SingleInstance::answer(const QByteArray &line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // Anything but a JSON array of strings emits nothing and returns an empty reply, so the sender
    // never gets "ok".
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    QStringList arguments;
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            return {};
        arguments.append(value.toString());
    }
    // Emitted before "ok" is returned, so the sender hears back only after the signal went out.
    emit argumentsReceived(arguments);
    return kAnswer;
}

} // namespace ostrel
