// The desktop program's own costs, run against the built program:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_host_start build/ostrel
// - "--version": starting the program file with its libraries and ending, the floor of any start;
// - a later start with a reminder's verse while Ostrel runs: from the second start until it has
//   handed its arguments over and ended (the running one has taken them by then).
// The cold start to the first chapter is in bench_reader, the single-instance claim in
// bench_single_instance.

#include "bench/bench_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *what, const std::vector<double> &values)
{
    std::printf("%-58s median %.1f ms, min %.1f ms, max %.1f ms (%zu runs)\n", what, ostrel::bench::median(values),
                *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
                values.size());
}

// Runs the program to its end; the wall time in milliseconds, or a negative value on failure.
double timedRun(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return ms(timer);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::printf("give the path of build/ostrel as the first argument\n");
        return 1;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir prefs, runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("OSTREL_PREFS_DIR", prefs.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());

    std::vector<double> versions;
    for (int run = 0; run < 21; ++run) {
        const double elapsed = timedRun(program, {"--version"}, environment);
        if (elapsed < 0) {
            std::printf("--version failed\n");
            return 1;
        }
        if (run > 0)
            versions.push_back(elapsed);
    }
    report("--version: the program's start and end", versions);

    QProcess running;
    running.setProcessEnvironment(environment);
    running.start(program, {});
    running.waitForStarted();
    QElapsedTimer waiting;
    waiting.start();
    while (QDir(runtime.path()).entryList({"*.instance"}, QDir::System).isEmpty() ||
           !QFile::exists(QDir(prefs.path()).filePath("preferences.db"))) {
        if (waiting.elapsed() > 30000 || running.state() != QProcess::Running) {
            std::printf("the running program did not start: %s\n", running.readAllStandardError().constData());
            return 1;
        }
        QThread::msleep(5);
    }
    std::vector<double> handOvers;
    for (int run = 0; run < 21; ++run) {
        const double elapsed = timedRun(program, {"--notification-payload=web|psa|23|1"}, environment);
        if (elapsed < 0) {
            std::printf("the hand-over failed\n");
            break;
        }
        if (run > 0)
            handOvers.push_back(elapsed);
    }
    if (!handOvers.empty())
        report("later start: hand a verse to the running one and end", handOvers);
    running.terminate();
    running.waitForFinished(30000);
    return 0;
}
