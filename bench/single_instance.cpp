// What the one-Ostrel-per-user check costs: a first start claiming its data folder (what every
// cold start pays before its window), and a later start handing its arguments over to the
// running one until it has answered.

#include "bench/bench_support.h"

#include "app/platform/single_instance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

using namespace ostrel;

namespace {

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(double(values.size()) * share))];
}

void print(const char *what, const std::vector<double> &milliseconds)
{
    std::printf("%-52s median %.3f ms, p90 %.3f ms, max %.3f ms (%zu runs)\n", what, bench::median(milliseconds),
                percentile(milliseconds, 0.9), percentile(milliseconds, 1.0), milliseconds.size());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QTemporaryDir data;

    // A first start: finding the socket's name, locking, binding and listening.
    std::vector<double> claims;
    for (int i = 0; i < 300; ++i) {
        QElapsedTimer timer;
        timer.start();
        SingleInstance instance(SingleInstance::socketPathFor(data.path()));
        const SingleInstance::Claim claim = instance.claim({});
        claims.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (claim != SingleInstance::Claim::primary) {
            std::fputs("the claim failed\n", stderr);
            return 1;
        }
    }
    print("Cold start: claim the data folder", claims);

    // A later start: connecting, sending, and the running one's answer on its event loop.
    SingleInstance running(SingleInstance::socketPathFor(data.path()));
    running.claim({});
    running.serve();
    std::vector<double> handOvers;
    for (int i = 0; i < 100; ++i) {
        std::atomic<bool> done = false;
        double milliseconds = 0;
        std::thread later([&] {
            QElapsedTimer timer;
            timer.start();
            SingleInstance instance(SingleInstance::socketPathFor(data.path()));
            instance.claim({QStringLiteral("--notification-payload=web|psa|23|1")});
            milliseconds = double(timer.nsecsElapsed()) / 1e6;
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        later.join();
        handOvers.push_back(milliseconds);
    }
    print("Later start: hand the arguments over, until answered", handOvers);
    return 0;
}
