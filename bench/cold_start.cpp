// Cold starts of the program, each against a first start to its language page, timed in
// alternating pairs (a first start, then a returning user's start, then a first start, ...) so
// that both meet the same load: a returning user's start to the reopened Genesis 1 with the
// primary text, the large profile (a year of use), and each stored bundle translation (the
// first run makes its decoded cache, later runs read it). Each is run offscreen and, when a
// display can be had, with a real window on an X server (DISPLAY, or an Xvfb this program
// starts when it is installed: scripts/setup --bench). Prints medians and spreads of the time
// the program reports, its processor time and its peak resident memory, and the median of the
// pairs' ratios (target: a returning start within 1.15 times a first start).
//
//   build/bench/bench_cold_start [path of build/ostrel] [pairs per scenario] [offscreen|x]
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
    bool drawn = false;     // the screen the run was for was drawn
    double reportedMs = 0;  // the program's own: process start to that screen drawn
    double homeMs = -1;     // the program's own: process start to home drawn (returning starts)
    double wallMs = 0;      // from spawning to its end
    double peakMiB = 0;     // the most it held resident
    double cpuMs = 0;       // processor time of the whole run (user and system), less load-bound
    QString output;
};

// What a run waits for: the first chapter of a returning user, or a first start's language page.
enum class Target { chapter, languagePage };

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
RunResult runOnce(const QString &program, const QStringList &args, const QHash<QString, QString> &extraEnv,
                  Target target)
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
    const QString drawnPattern = target == Target::chapter
                                     ? QStringLiteral("First chapter drawn after (\\d+) ms")
                                     : QStringLiteral("the first screen after the splash is language, drawn after (\\d+) ms");
    const auto match = QRegularExpression(drawnPattern).match(result.output);
    result.drawn = match.hasMatch();
    if (result.drawn)
        result.reportedMs = match.captured(1).toDouble();
    const auto home = QRegularExpression(QStringLiteral("Home drawn after (\\d+) ms")).match(result.output);
    if (home.hasMatch())
        result.homeMs = home.captured(1).toDouble();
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

struct Scenario {
    QString name;
    QString prefsDir;
    bool large = false; // its peak memory has a budget
};

// One run of the program for the target, over `prefsDir` (a fresh empty folder when none).
RunResult runStart(const QString &program, const QHash<QString, QString> &platformEnv, const QString &cacheDir,
                   const QString &prefsDir, Target target)
{
    QTemporaryDir fresh;
    QHash<QString, QString> env = platformEnv;
    env.insert(QStringLiteral("OSTREL_PREFS_DIR"), prefsDir.isEmpty() ? fresh.path() : prefsDir);
    env.insert(QStringLiteral("OSTREL_CACHE_DIR"), cacheDir);
    return runOnce(program, {QStringLiteral("--quit-after-first-chapter")}, env, target);
}

double ratioOf(double value, double base)
{
    return base > 0 ? value / base : 0;
}

// A scenario in alternating pairs, each a first start to the language page and then the
// scenario's start to its chapter; the first pair (which fills the system's file cache, and
// the translation's decoded cache) is printed on its own. Gives the median of the pairs' ratios.
double runPairs(const QString &program, const Scenario &scenario, const QHash<QString, QString> &platformEnv,
                const QString &cacheDir, int pairs)
{
    std::vector<double> language, chapter, home, ratio, languageCpu, chapterCpu, cpuRatio, languagePeak, chapterPeak;
    std::printf("  %s\n", qPrintable(scenario.name));
    for (int pair = 0; pair <= pairs; ++pair) {
        const RunResult first = runStart(program, platformEnv, cacheDir, {}, Target::languagePage);
        const RunResult returning = runStart(program, platformEnv, cacheDir, scenario.prefsDir, Target::chapter);
        bool failed = false;
        for (const RunResult *r : {&first, &returning}) {
            if (!r->drawn) {
                std::printf("    pair %d: a run did not report its screen (%.0f ms): %s\n", pair, r->wallMs,
                            qPrintable(r->output.trimmed().right(300)));
                failed = true;
            }
        }
        if (failed)
            continue;
        if (pair == 0) {
            std::printf("    first pair (fills the file cache%s): language page %.0f ms, chapter %.0f ms\n",
                        scenario.name.contains(u"stored") ? " and makes the decoded translation" : "",
                        first.reportedMs, returning.reportedMs);
            continue;
        }
        language.push_back(first.reportedMs);
        chapter.push_back(returning.reportedMs);
        if (returning.homeMs >= 0)
            home.push_back(returning.homeMs);
        ratio.push_back(ratioOf(returning.reportedMs, first.reportedMs));
        languageCpu.push_back(first.cpuMs);
        chapterCpu.push_back(returning.cpuMs);
        cpuRatio.push_back(ratioOf(returning.cpuMs, first.cpuMs));
        languagePeak.push_back(first.peakMiB);
        chapterPeak.push_back(returning.peakMiB);
    }
    printSpread("first start, language page:", language, "ms");
    printSpread("returning, home drawn:", home, "ms");
    printSpread("returning, chapter drawn:", chapter, "ms");
    printSpread("ratio of each pair:", ratio, "x");
    printSpread("processor, first start:", languageCpu, "ms");
    printSpread("processor, returning:", chapterCpu, "ms");
    printSpread("processor ratio of a pair:", cpuRatio, "x");
    printSpread("peak memory, first start:", languagePeak, "MiB");
    printSpread("peak memory, returning:", chapterPeak, "MiB");
    const double medianRatio = ratio.empty() ? 0 : bench::median(ratio);
    std::printf("    returning / first start: %.2f x (target: at most 1.15 x)%s\n", medianRatio,
                scenario.large ? qPrintable(QStringLiteral("; peak memory %1 MiB (budget: under 100 MiB)")
                                                .arg(chapterPeak.empty() ? 0 : bench::median(chapterPeak), 0, 'f', 1))
                               : "");
    return medianRatio;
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
    const int pairs = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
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
        {QStringLiteral("returning user, the primary text (a profile reading Genesis 1)"), primary.path(), false},
        {QStringLiteral("returning user, large profile (a year of use, 13.7 MB of stored data)"), large.path(), true},
        {QStringLiteral("returning user, stored translation KJV"), kjv.path(), false},
        {QStringLiteral("returning user, stored translation WEB"), web.path(), false},
    };

    // A third argument runs one platform only: "offscreen" or "x".
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    Display display;
    if (only != u"offscreen")
        openDisplay(display);
    struct Platform {
        const char *name;
        QHash<QString, QString> env;
    };
    QList<Platform> platforms;
    if (only != u"x")
        platforms.append({"offscreen", {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}}});
    if (only != u"offscreen" && !display.name.isEmpty()) {
        platforms.append({"a real window on an X server",
                          {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                           {QStringLiteral("DISPLAY"), display.name}}});
    } else if (only != u"offscreen") {
        std::printf("(no display and no Xvfb: real-window runs left out; scripts/setup --bench installs Xvfb)\n");
    }

    for (const Platform &platform : platforms) {
        std::printf("\n%s%s%s:\n", platform.name, display.xvfb && platform.env.contains(QStringLiteral("DISPLAY")) ? ", Xvfb " : "",
                    display.xvfb && platform.env.contains(QStringLiteral("DISPLAY")) ? qPrintable(display.name) : "");
        QTemporaryDir platformCache;
        std::vector<double> ratios;
        for (const Scenario &scenario : scenarios)
            ratios.push_back(runPairs(program, scenario, platform.env, platformCache.path(), pairs));
        std::printf("  worst returning / first start: %.2f x (target: at most 1.15 x)\n",
                    *std::max_element(ratios.begin(), ratios.end()));
    }
    return 0;
}
