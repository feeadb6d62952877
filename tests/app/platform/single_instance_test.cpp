// One running Ostrel per data folder. A later start runs on a thread of its own here, since
// it waits for the running one's answer without an event loop, as a starting program does.

#include "app/platform/single_instance.h"
#include "tests/support/run_task.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ostrel;
using namespace std::chrono_literals;

namespace {

// A later start on a thread: its claim and what came of it.
class LaterStart {
public:
    LaterStart(const QString &socketPath, QStringList arguments, std::chrono::milliseconds timeout)
        : m_instance(socketPath), m_thread([this, arguments, timeout] {
              m_claim = m_instance.claim(arguments, timeout);
              m_done = true;
          })
    {
    }
    ~LaterStart()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Runs the event loop (the running one answers there) until the claim has ended.
    SingleInstance::Claim result()
    {
        EXPECT_TRUE(test::waitUntil([this] { return m_done.load(); }, 20000));
        m_thread.join();
        return m_claim;
    }
    SingleInstance &instance() { return m_instance; }

private:
    SingleInstance m_instance;
    SingleInstance::Claim m_claim = SingleInstance::Claim::noAnswer;
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

struct SingleInstanceTest : ::testing::Test {
    QTemporaryDir dir;
    QString socketPath = dir.filePath("ostrel.instance");
};

} // namespace

TEST_F(SingleInstanceTest, ALaterStartHandsItsArgumentsToTheRunningOne)
{
    SingleInstance running(socketPath);
    ASSERT_EQ(running.claim({}), SingleInstance::Claim::primary);
    running.serve();
    QSignalSpy received(&running, &SingleInstance::argumentsReceived);

    const QStringList arguments{"--notification-payload=web|psa|23|1", "line\nbreak \"quoted\" ünï"};
    LaterStart later(socketPath, arguments, SingleInstance::kAnswerTimeout);
    EXPECT_EQ(later.result(), SingleInstance::Claim::handedOver);
    EXPECT_FALSE(later.instance().isPrimary());
    ASSERT_EQ(received.count(), 1);
    EXPECT_EQ(received.first().first().toStringList(), arguments);
}

TEST_F(SingleInstanceTest, ARunningOneThatDoesNotAnswerLeavesTheLaterStartWithout)
{
    SingleInstance running(socketPath);
    ASSERT_EQ(running.claim({}), SingleInstance::Claim::primary); // listens, but never serves
    LaterStart later(socketPath, {"--notification-payload=web|psa|23|1"}, 300ms);
    EXPECT_EQ(later.result(), SingleInstance::Claim::noAnswer);
    EXPECT_FALSE(later.instance().isPrimary());
}

TEST_F(SingleInstanceTest, AStartAfterOneThatWasKilledRunsInItsPlace)
{
    // A killed Ostrel leaves its socket file (its lock goes with the process).
    {
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
        ::close(stale);
    }
    SingleInstance next(socketPath);
    ASSERT_EQ(next.claim({}), SingleInstance::Claim::primary);
    next.serve();
    LaterStart later(socketPath, {"x"}, SingleInstance::kAnswerTimeout);
    EXPECT_EQ(later.result(), SingleInstance::Claim::handedOver);
}

TEST_F(SingleInstanceTest, AStartWhileTheRunningOneQuitsRunsOnceItHasEnded)
{
    auto running = std::make_unique<SingleInstance>(socketPath);
    ASSERT_EQ(running->claim({}), SingleInstance::Claim::primary);
    running->serve();
    running->stopServing(); // quitting: no more handing over, but its last writes still run
    LaterStart later(socketPath, {"x"}, SingleInstance::kAnswerTimeout);
    running.reset(); // ended
    EXPECT_EQ(later.result(), SingleInstance::Claim::primary);
    EXPECT_TRUE(later.instance().isPrimary());
}

// Other programs of the user that connect and hang up without end (eight at once) do not keep
// later starts from handing over, one after another.
TEST_F(SingleInstanceTest, LaterStartsHandOverThroughAFloodOfConnections)
{
    SingleInstance running(socketPath);
    ASSERT_EQ(running.claim({}), SingleInstance::Claim::primary);
    running.serve();
    QSignalSpy received(&running, &SingleInstance::argumentsReceived);

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    std::atomic<bool> stop = false;
    std::atomic<int> flooding = 0;
    std::atomic<long> connections = 0;
    std::vector<std::thread> flood;
    for (int i = 0; i < 8; ++i) {
        flood.emplace_back([&] {
            ++flooding;
            while (!stop) {
                const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (::connect(client, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0)
                    ++connections;
                ::close(client);
            }
            --flooding;
        });
    }
    // The flood is on before the first start.
    ASSERT_TRUE(test::waitUntil([&] { return connections > 1000; }));

    int handedOver = 0;
    for (int i = 0; i < 20; ++i) {
        LaterStart later(socketPath, {QString::number(i)}, SingleInstance::kAnswerTimeout);
        handedOver += later.result() == SingleInstance::Claim::handedOver;
    }
    const long flooded = connections;
    stop = true;
    EXPECT_TRUE(test::waitUntil([&] { return flooding == 0; }));
    for (std::thread &thread : flood)
        thread.join();

    EXPECT_EQ(handedOver, 20) << flooded << " connections of the flood meanwhile";
    ASSERT_EQ(received.count(), handedOver);
    for (int i = 0; i < received.count(); ++i)
        EXPECT_EQ(received.at(i).first().toStringList(), QStringList{QString::number(i)});
}

TEST_F(SingleInstanceTest, EachDataFolderHasItsOwnSocket)
{
    const QString folder = dir.filePath("data");
    EXPECT_EQ(SingleInstance::socketPathFor(folder), SingleInstance::socketPathFor(dir.filePath("x/../data")));
    EXPECT_NE(SingleInstance::socketPathFor(folder), SingleInstance::socketPathFor(dir.filePath("other")));
    EXPECT_TRUE(SingleInstance::socketPathFor(folder).endsWith(".instance"));
}
