// The reminder socket stays up whatever its clients do: idle connections are closed, open ones
// are capped, and running out of descriptors does not cost the listener.

#include "app/platform/notifications/tap_listener.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ostrel;

namespace {

struct TapSocket : ::testing::Test {
    QTemporaryDir dir;
    QString path = dir.filePath("run/ostrel.reminders");
    QStringList taps;

    std::unique_ptr<TapListener> listen(LocalLineServer::Limits limits)
    {
        auto listener = std::make_unique<TapListener>(limits);
        QObject::connect(listener.get(), &TapListener::received, [this](const QString &payload) { taps.append(payload); });
        listener->listen(path);
        return listener;
    }

    std::unique_ptr<QLocalSocket> connectClient() const
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path);
        EXPECT_TRUE(socket->waitForConnected(2000));
        return socket;
    }

    void send(const QByteArray &line) const
    {
        std::unique_ptr<QLocalSocket> socket = connectClient();
        socket->write(line);
        socket->flush();
        socket->waitForBytesWritten(2000);
    }
};

// A client of its own that connects, writes and hangs up without waiting for anything, as the
// reminder program does; the listener need not be running its event loop meanwhile.
void sendAndHangUp(const QString &path, const QByteArray &bytes)
{
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
    ASSERT_EQ(::send(client, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), bytes.size());
    ::close(client);
}

// The highest descriptor in use, from the process's own list.
int highestDescriptor()
{
    int highest = 0;
    for (const QString &name : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        highest = std::max(highest, name.toInt());
    return highest;
}

} // namespace

TEST_F(TapSocket, ConnectionsThatSayNothingAreClosedAfterTheIdleTime)
{
    LocalLineServer::Limits limits;
    limits.idleTimeout = std::chrono::milliseconds(150);
    const auto listener = listen(limits);
    std::unique_ptr<QLocalSocket> silent = connectClient();
    ASSERT_TRUE(test::waitUntil([&] { return listener->openConnections() == 1; }));
    EXPECT_TRUE(test::waitUntil([&] { return silent->state() == QLocalSocket::UnconnectedState; }));
    EXPECT_TRUE(test::waitUntil([&] { return listener->openConnections() == 0; }));

    send("web|psa|23|1\n");
    EXPECT_TRUE(test::waitUntil([&] { return taps == QStringList{"web|psa|23|1"}; }));
}

TEST_F(TapSocket, PastTheCapTheOldestConnectionMakesRoom)
{
    LocalLineServer::Limits limits;
    limits.maxConnections = 3;
    limits.idleTimeout = std::chrono::minutes(1);
    const auto listener = listen(limits);
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i < 5; ++i) {
        clients.push_back(connectClient());
        ASSERT_TRUE(test::waitUntil([&] { return listener->openConnections() == std::min(i + 1, 3); })) << i;
    }
    EXPECT_TRUE(test::waitUntil([&] {
        return clients[0]->state() == QLocalSocket::UnconnectedState &&
               clients[1]->state() == QLocalSocket::UnconnectedState;
    }));
    // The newest ones are still heard.
    clients[4]->write("kjv|jhn|3|16\n");
    clients[4]->flush();
    EXPECT_TRUE(test::waitUntil([&] { return taps == QStringList{"kjv|jhn|3|16"}; }));
    EXPECT_LE(listener->openConnections(), 3);
}

// Clients that come while the app is busy wait in the socket's queue, many more than the cap of
// open connections: each one's line has arrived by the time the listener takes it, and is heard.
TEST_F(TapSocket, EveryLineOfABurstArrives)
{
    const auto listener = listen({});
    QStringList sent;
    for (int batch = 0; batch < 2; ++batch) {
        for (int i = 0; i < 50; ++i) {
            sent.append(QStringLiteral("web|psa|23|%1").arg(sent.size() + 1));
            sendAndHangUp(path, sent.constLast().toUtf8() + '\n');
        }
        ASSERT_TRUE(test::waitUntil([&] { return taps.size() == sent.size(); })) << taps.size() << " of " << sent.size();
    }
    EXPECT_EQ(taps, sent);
    EXPECT_TRUE(test::waitUntil([&] { return listener->openConnections() == 0; }));
}

// A connection that has begun its line is never closed to make room: the next client waits
// until an open one is done, then is heard too.
TEST_F(TapSocket, AConnectionThatHasBegunItsLineKeepsItsPlace)
{
    LocalLineServer::Limits limits;
    limits.maxConnections = 2;
    limits.idleTimeout = std::chrono::minutes(1);
    const auto listener = listen(limits);
    std::unique_ptr<QLocalSocket> first = connectClient();
    std::unique_ptr<QLocalSocket> second = connectClient();
    for (QLocalSocket *client : {first.get(), second.get()}) {
        client->write("kjv|");
        client->flush();
    }
    ASSERT_TRUE(test::waitUntil([&] { return listener->openConnections() == 2; }));

    sendAndHangUp(path, "web|gen|1|1\n"); // waits in the queue
    first->write("jhn|3|16\n");
    first->flush();
    ASSERT_TRUE(test::waitUntil([&] { return taps.size() == 2; })) << taps.join(", ").toStdString();
    EXPECT_EQ(taps, (QStringList{"kjv|jhn|3|16", "web|gen|1|1"}));
    EXPECT_EQ(second->state(), QLocalSocket::ConnectedState);
    second->write("rom|8|28\n");
    second->flush();
    EXPECT_TRUE(test::waitUntil([&] { return taps.size() == 3; }));
    EXPECT_EQ(taps.constLast(), "kjv|rom|8|28");
}

TEST_F(TapSocket, RunningOutOfDescriptorsDoesNotCostTheListener)
{
    LocalLineServer::Limits limits;
    limits.maxConnections = 1000;
    limits.idleTimeout = std::chrono::minutes(1);
    limits.retryDelay = std::chrono::milliseconds(50);
    const auto listener = listen(limits);
    test::LogCapture log;

    // Only a few descriptors more than in use now; clients take them until none is left, so
    // the listener's next accept fails.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = rlim_t(highestDescriptor() + 40);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    std::vector<int> clients;
    for (int i = 0; i < 1000; ++i) {
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (client < 0)
            break;
        clients.push_back(client);
        ::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
        if (i % 4 == 3)
            test::drainEvents(); // the listener takes some, and so uses descriptors too
    }
    test::drainEvents();
    const bool acceptFailed = log.contains("could not take a connection");
    for (const int client : clients)
        ::close(client);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    ASSERT_TRUE(acceptFailed) << "the listener never ran out of descriptors";

    EXPECT_TRUE(listener->isListening());
    send("web|rom|8|28\n");
    EXPECT_TRUE(test::waitUntil([&] { return taps == QStringList{"web|rom|8|28"}; }));
}
