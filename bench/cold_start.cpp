// Cold starts of the program to its first chapter on screen: a first start, the large profile
// (a year of use), and each stored bundle translation (the first run makes its decoded cache,
// later runs read it). Each is run offscreen and, when a display can be had, with a real window
// on an X server (DISPLAY, or an Xvfb this program starts when it is installed:
// scripts/setup --bench). Prints medians and spreads of the time the program reports, the
// whole process and its peak resident memory.
//
//   build/bench/bench_cold_start [path of build/ostrel] [runs]
//   build/bench/bench_cold_start --prepare <folder>   (only writes the stores, to profile by hand)

#include "bench/bench_support.h"

#include "app/core/async.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace ostrel;

namespace {

// What the program gives a bench run no matter what it shows: it must never hang a run.
constexpr int kRunLimitMs = 20000;

struct RunResult {
    bool drawn = false;
    double reportedMs = 0; // the program's own: process start to the first chapter drawn
    double wallMs = 0;     // from spawning to its end
    double peakMiB = 0;    // the most it held resident
    double cpuMs = 0;      // processor time of the whole run (user and system), less load-bound
    QString output;
};

// The most the process has held resident so far (VmHWM), in KiB; 0 once it has ended.
qint64 highWaterKiB(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmHWM:");
    if (at < 0)
        return 0;
    const qsizetype end = text.indexOf('\n', at);
    return text.mid(at + 6, end - at - 6).trimmed().split(' ').first().toLongLong();
}

// Runs the program with extra environment, reading its output; killed at the limit.
RunResult runOnce(const QString &program, const QStringList &args, const QHash<QString, QString> &extraEnv)
{
    RunResult result;
    QStringList env;
    for (char **e = environ; *e; ++e) {
        const QString entry = QString::fromLocal8Bit(*e);
        if (!extraEnv.contains(entry.section(u'=', 0, 0)))
            env.append(entry);
    }
    for (auto it = extraEnv.constBegin(); it != extraEnv.constEnd(); ++it)
        env.append(it.key() + u'=' + it.value());
    std::vector<QByteArray> envBytes, argBytes;
    for (const QString &e : env)
        envBytes.push_back(e.toLocal8Bit());
    argBytes.push_back(program.toLocal8Bit());
    for (const QString &a : args)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char *> envp, argv;
    for (QByteArray &b : envBytes)
        envp.push_back(b.data());
    envp.push_back(nullptr);
    for (QByteArray &b : argBytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        result.output = QStringLiteral("could not start %1").arg(program);
        return result;
    }
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    QByteArray output;
    struct rusage usage {};
    qint64 peakKiB = 0;
    int status = 0;
    for (;;) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, n);
        // The peak of the program itself: the usage figures of a spawned child also count the
        // spawning process's memory from before the exec.
        peakKiB = std::max(peakKiB, highWaterKiB(pid));
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (timer.elapsed() > kRunLimitMs) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            output += "\n(killed at the bench's time limit)";
            break;
        }
        usleep(200);
    }
    result.wallMs = double(timer.nsecsElapsed()) / 1e6;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, n);
    close(pipeFds[0]);
    result.peakMiB = double(peakKiB) / 1024.0;
    result.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    result.output = QString::fromLocal8Bit(output);
    const auto match = QRegularExpression(QStringLiteral("First chapter drawn after (\\d+) ms")).match(result.output);
    result.drawn = match.hasMatch();
    if (result.drawn)
        result.reportedMs = match.captured(1).toDouble();
    return result;
}

void printSpread(const char *what, std::vector<double> values, const char *unit)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::printf("    %-26s median %7.1f %s  (min %.1f, max %.1f, n=%zu)\n", what, bench::median(values), unit,
                values.front(), values.back(), values.size());
}

void copyFolder(const QString &from, const QString &to)
{
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir()) {
            QDir().mkpath(target);
            copyFolder(entry.filePath(), target);
        } else {
            QFile::copy(entry.filePath(), target);
        }
    }
}

struct Scenario {
    QString name;
    QString prefsDir;
    bool freshPrefs = false; // a fresh copy of the folder for every run: files not in the system's cache
};

// The medians of one scenario on one platform; the first run (which fills the system's file
// cache, and the translation's decoded cache) is printed on its own.
double runScenario(const QString &program, const Scenario &scenario, const QHash<QString, QString> &platformEnv,
                   const QString &cacheDir, int runs)
{
    std::vector<double> reported, wall, cpu, peak;
    std::printf("  %s\n", qPrintable(scenario.name));
    for (int run = 0; run <= runs; ++run) {
        QTemporaryDir fresh;
        QHash<QString, QString> env = platformEnv;
        if (scenario.freshPrefs)
            copyFolder(scenario.prefsDir, fresh.path());
        env.insert(QStringLiteral("OSTREL_PREFS_DIR"), scenario.freshPrefs ? fresh.path() : scenario.prefsDir);
        env.insert(QStringLiteral("OSTREL_CACHE_DIR"), cacheDir);
        const RunResult r = runOnce(program, {QStringLiteral("--quit-after-first-chapter")}, env);
        if (!r.drawn) {
            std::printf("    run %d did not report its first chapter (%.0f ms): %s\n", run, r.wallMs,
                        qPrintable(r.output.trimmed().right(300)));
            continue;
        }
        if (run == 0) {
            std::printf("    first run (fills the file cache%s): %.0f ms to the chapter, %.0f ms in all, %.1f MiB\n",
                        scenario.name.contains(u"stored") ? " and makes the decoded translation" : "",
                        r.reportedMs, r.wallMs, r.peakMiB);
            continue;
        }
        reported.push_back(r.reportedMs);
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        peak.push_back(r.peakMiB);
    }
    printSpread("to the first chapter:", reported, "ms");
    printSpread("whole process:", wall, "ms");
    printSpread("its processor time:", cpu, "ms");
    printSpread("peak resident memory:", peak, "MiB");
    return bench::median(reported);
}

// A store as a user leaves it: English chosen, the welcome seen, one profile reading
// Genesis 1 (with a year of use when `largeProfile`), `translation` stored when given.
void writePrefs(const QString &dir, bool largeProfile, const QString &translation)
{
    AppSettings settings(dir);
    bench::run(settings.load());
    bench::run(settings.chooseLanguage(UiLanguage::en));
    if (!translation.isEmpty())
        bench::run(settings.setBibleTranslation(translation));
    bench::run(settings.markWelcomeSeen());
    ProfileService writer(dir);
    bench::run(writer.initialize());
    const QString id = bench::run(writer.createProfile(QStringLiteral("Bench"))).profile.id;
    bench::run(writer.selectProfile(id));
    const ReadingPosition genesis = ReadingPosition::create(QStringLiteral("gen"), 1);
    if (largeProfile) {
        ProfileData data = bench::yearOfUseProfile(1);
        data.lastPosition = genesis;
        bench::run(writer.applyMergedData(std::move(data)));
    } else {
        bench::run(writer.updateReadingPosition(genesis));
    }
    bench::run(writer.flush());
}

// An X server for the real-window runs: the one in DISPLAY, or an Xvfb started here.
struct Display {
    QString name;
    pid_t xvfb = 0;
    ~Display()
    {
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
    }
};

void openDisplay(Display &display)
{
    display.name = qEnvironmentVariable("DISPLAY");
    if (!display.name.isEmpty())
        return;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    for (int n = 90; n < 120; ++n) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        const QByteArray number = ":" + QByteArray::number(n);
        const QByteArray path = xvfb.toLocal8Bit();
        char *args[] = {const_cast<char *>(path.constData()), const_cast<char *>(number.constData()),
                        const_cast<char *>("-screen"), const_cast<char *>("0"), const_cast<char *>("1280x900x24"),
                        const_cast<char *>("-nolisten"), const_cast<char *>("tcp"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000 && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = 0;
                break;
            }
            QThread::msleep(20);
        }
        if (pid == 0)
            continue; // that display was taken meanwhile
        display.name = QString::fromLatin1(number);
        display.xvfb = pid;
        return;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 3 && qstrcmp(argv[1], "--prepare") == 0) {
        // Folders to profile a start with by hand: OSTREL_PREFS_DIR=<folder>/large ...
        const QDir into(QString::fromLocal8Bit(argv[2]));
        for (const char *name : {"primary", "large", "kjv", "web"})
            into.mkpath(QString::fromLatin1(name));
        writePrefs(into.filePath(QStringLiteral("primary")), false, {});
        writePrefs(into.filePath(QStringLiteral("large")), true, {});
        writePrefs(into.filePath(QStringLiteral("kjv")), false, QStringLiteral("kjv"));
        writePrefs(into.filePath(QStringLiteral("web")), false, QStringLiteral("web"));
        return 0;
    }
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QStringLiteral(OSTREL_BINARY_DIR "/ostrel");
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
    if (!QFile::exists(program)) {
        std::printf("give the path of build/ostrel (not found: %s)\n", qPrintable(program));
        return 1;
    }

    QTemporaryDir primary, large, kjv, web;
    writePrefs(primary.path(), false, {});
    writePrefs(large.path(), true, {});
    writePrefs(kjv.path(), false, QStringLiteral("kjv"));
    writePrefs(web.path(), false, QStringLiteral("web"));
    bench::run(nextTurn());
    const QList<Scenario> scenarios = {
        {QStringLiteral("first start (a new profile reading Genesis 1, the primary text)"), primary.path(), true},
        {QStringLiteral("large profile (a year of use, 13.7 MB preferences)"), large.path(), false},
        {QStringLiteral("stored translation: the primary text (a profile made before)"), primary.path(), false},
        {QStringLiteral("stored translation KJV"), kjv.path(), false},
        {QStringLiteral("stored translation WEB"), web.path(), false},
    };

    Display display;
    openDisplay(display);
    struct Platform {
        const char *name;
        QHash<QString, QString> env;
    };
    QList<Platform> platforms = {{"offscreen", {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}}}};
    if (!display.name.isEmpty()) {
        platforms.append({"a real window on an X server",
                          {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                           {QStringLiteral("DISPLAY"), display.name}}});
    } else {
        std::printf("(no display and no Xvfb: real-window runs left out; scripts/setup --bench installs Xvfb)\n");
    }

    for (const Platform &platform : platforms) {
        std::printf("\n%s%s%s:\n", platform.name, display.xvfb && platform.env.contains(QStringLiteral("DISPLAY")) ? ", Xvfb " : "",
                    display.xvfb && platform.env.contains(QStringLiteral("DISPLAY")) ? qPrintable(display.name) : "");
        QTemporaryDir platformCache;
        double first = 0;
        double primaryText = 0;
        for (const Scenario &scenario : scenarios) {
            const double median = runScenario(program, scenario, platform.env, platformCache.path(), runs);
            if (scenario.freshPrefs) {
                first = median;
            } else if (scenario.prefsDir == primary.path()) {
                primaryText = median;
            } else if (scenario.prefsDir == large.path() && first > 0 && median > 0) {
                std::printf("    %.0f%% of a first start (target: within 120%%, under 300 ms)\n", 100.0 * median / first);
            } else if (primaryText > 0 && median > 0) {
                std::printf("    %.0f%% of the primary text's start (target: within 110%%)\n", 100.0 * median / primaryText);
            }
        }
    }
    return 0;
}
