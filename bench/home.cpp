// The whole app's start and its home screen, on the shipped Bible text:
// - first start to the language page, and a cold start to home drawn and to the reopened
//   chapter drawn with a profile of 200 notes and 1,000 bookmarks and highlights: the program
//   run with --quit-after-first-chapter (give build/ostrel as the first argument), offline, as
//   this build has no cloud settings;
// - the same start inside this process, offline and with a cloud that cannot be reached (its
//   addresses lead nowhere and a signed-in session makes sync try at once): from the root's
//   making to home drawn;
// - on that home screen at 1280 x 800: a tab switch from the press to the new tab painted, and
//   a resize across 600 wide (rail to bottom bar and back) to the window painted.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_home build/ostrel

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/ostrel_app.h"
#include "app/platform/cloud/cloud_app.h"
#include "app/platform/cloud/cloud_http.h"
#include "app/platform/cloud/rest_auth_client.h"
#include "app/platform/cloud/rest_cloud_store.h"
#include "app/screens/home/home_screen.h"
#include "app/services/usage/usage_ping.h"
#include "app/services/settings/app_settings.h"
#include "tests/support/memory_session_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>

#include <cstdio>
#include <vector>

using namespace ostrel;
using ostrel::bench::median;

namespace {

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *what, const std::vector<double> &values)
{
    if (values.empty())
        return;
    std::printf("%-62s median %7.1f ms   max %7.1f ms   (%zu runs)\n", what, median(values),
                *std::max_element(values.begin(), values.end()), values.size());
    std::fflush(stdout);
}

// English chosen, the welcome seen, one profile with 200 notes and 1,000 bookmarks and
// highlights, reading Psalm 23.
void prepareStore(const QString &folder)
{
    AppSettings settings(folder);
    bench::run(settings.load());
    bench::run(settings.chooseLanguage(UiLanguage::en));
    bench::run(settings.markWelcomeSeen());
    ProfileService profiles(folder);
    bench::run(profiles.initialize());
    const CreateResult made = bench::run(profiles.createProfile(QStringLiteral("Ann")));
    bench::run(profiles.selectProfile(made.profile.id));
    ProfileData data = bench::largeProfile();
    data.lastPosition = ReadingPosition::create(QStringLiteral("psa"), 23);
    bench::run(profiles.applyMergedData(data));
    bench::run(profiles.flush());
}

struct ProgramRun {
    QString output;
    bool ok = false;
};

ProgramRun runProgram(const QString &program, const QString &prefs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("OSTREL_PREFS_DIR", prefs);
    process.setProcessEnvironment(environment);
    process.start(program, {"--quit-after-first-chapter"});
    const bool finished = process.waitForFinished(30000);
    return {QString::fromUtf8(process.readAllStandardOutput()), finished && process.exitCode() == 0};
}

double captured(const QString &output, const QString &pattern)
{
    const auto match = QRegularExpression(pattern).match(output);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

void programStarts(const QString &program, const QString &preparedStore)
{
    if (program.isEmpty()) {
        std::printf("program starts: give the path of build/ostrel as the first argument\n");
        return;
    }
    std::vector<double> language, home, chapter;
    for (int run = 0; run < 11; ++run) {
        QTemporaryDir fresh;
        const ProgramRun first = runProgram(program, fresh.path());
        const double languageDrawn = captured(first.output, "is language, drawn after (\\d+) ms");
        const ProgramRun prepared = runProgram(program, preparedStore);
        const double homeDrawn = captured(prepared.output, "Home drawn after (\\d+) ms");
        const double chapterDrawn = captured(prepared.output, "First chapter drawn after (\\d+) ms");
        if (!first.ok || !prepared.ok || languageDrawn < 0 || homeDrawn < 0 || chapterDrawn < 0) {
            std::printf("program start failed:\n%s%s", qPrintable(first.output), qPrintable(prepared.output));
            return;
        }
        if (run == 0)
            continue; // the first run fills the system's file cache
        language.push_back(languageDrawn);
        home.push_back(homeDrawn);
        chapter.push_back(chapterDrawn);
    }
    report("first start: process start to the language page drawn", language);
    report("cold start, 200 notes, 1,000 bookmarks: to home drawn", home);
    report("cold start, 200 notes, 1,000 bookmarks: to the chapter drawn", chapter);
}

// A cloud whose addresses lead nowhere (a blackholed address: requests wait for their time
// limit), with a signed-in session kept from an earlier run.
std::unique_ptr<CloudApp> unreachableCloud(CloudOptions options)
{
    auto http = std::make_shared<CloudHttp>();
    auto sessions = std::make_unique<test::MemorySessionStore>();
    sessions->session = StoredSession{QStringLiteral("refresh"), CloudUser{QStringLiteral("u1"), std::nullopt,
                                                                           std::nullopt, false, true, {}}};
    auto auth = std::make_unique<RestAuthClient>(options, http, std::move(sessions));
    auto store = std::make_unique<RestCloudStore>(options, http, auth.get());
    return std::make_unique<CloudApp>(options.projectId, std::move(auth), std::move(store));
}

CloudOptions nowhere()
{
    CloudOptions options;
    options.apiKey = QStringLiteral("key");
    options.projectId = QStringLiteral("project");
    options.authUrl = QUrl(QStringLiteral("https://10.255.255.1"));
    options.tokenUrl = QUrl(QStringLiteral("https://10.255.255.1"));
    options.databaseUrl = QUrl(QStringLiteral("https://10.255.255.1"));
    return options;
}

// Makes the root over the store and waits for home drawn; gives the time it took.
double startInProcess(const QString &folder, CloudApp *cloud, std::unique_ptr<OstrelApp> &root,
                      std::unique_ptr<UsagePing> &usage)
{
    QElapsedTimer timer;
    timer.start();
    OstrelApp::Options options;
    options.storeFolder = folder;
    options.cloud = cloud;
    if (cloud) {
        usage = std::make_unique<UsagePing>(folder, nowhere());
        options.recordUsage = [ping = usage.get()](bool signedIn) {
            fireAndForget(ping->record(signedIn), UsagePing::kLogPrefix);
        };
    }
    root = std::make_unique<OstrelApp>(std::move(options));
    root->window()->resize(1280, 800);
    double drawn = -1;
    QObject::connect(root.get(), &OstrelApp::screenDrawn, [&](RootScreen screen, double) {
        if (screen == RootScreen::home)
            drawn = ms(timer);
    });
    root->start();
    QElapsedTimer limit;
    limit.start();
    while (drawn < 0 && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return drawn;
}

// The app never disposes its root or its cloud (their services live for the process, with
// work still under way); so each start here keeps them, hidden, until the benchmark ends.
struct Kept {
    std::vector<std::unique_ptr<OstrelApp>> roots;
    std::vector<std::unique_ptr<UsagePing>> usages;
    std::vector<std::unique_ptr<CloudApp>> clouds;

    void keep(std::unique_ptr<OstrelApp> &root, std::unique_ptr<UsagePing> &usage)
    {
        root->window()->hide();
        roots.push_back(std::move(root));
        if (usage)
            usages.push_back(std::move(usage));
        QCoreApplication::processEvents();
    }
};

void inProcess(const QString &folder, Kept &kept)
{
    std::vector<double> offline, unreachable;
    std::unique_ptr<OstrelApp> root;
    std::unique_ptr<UsagePing> usage;
    for (int run = 0; run < 6; ++run) {
        const double plain = startInProcess(folder, nullptr, root, usage);
        kept.keep(root, usage);
        kept.clouds.push_back(unreachableCloud(nowhere()));
        const double blocked = startInProcess(folder, kept.clouds.back().get(), root, usage);
        root->state().sync().dispose();
        kept.keep(root, usage);
        if (run == 0)
            continue;
        offline.push_back(plain);
        unreachable.push_back(blocked);
    }
    report("in process: root made to home drawn, offline", offline);
    report("in process: root made to home drawn, cloud unreachable", unreachable);

    // The home screen of the last start, offline.
    startInProcess(folder, nullptr, root, usage);
    HomeScreen *home = root->home();
    QWidget *window = root->window();
    if (!home) {
        std::printf("home did not show\n");
        return;
    }
    std::vector<double> switches;
    for (int round = 0; round < 20; ++round) {
        for (HomeTab tab : kHomeTabs) {
            QElapsedTimer timer;
            timer.start();
            home->select(tab);
            window->repaint();
            if (round > 0)
                switches.push_back(ms(timer));
        }
    }
    report("tab switch: press to the tab painted", switches);

    std::vector<double> resizes;
    for (int round = 0; round < 21; ++round) {
        QElapsedTimer timer;
        timer.start();
        window->resize(round % 2 ? 600 : 599, 800);
        QCoreApplication::sendPostedEvents();
        window->repaint();
        if (round > 0)
            resizes.push_back(ms(timer));
    }
    report("resize across 600 wide: to the window painted", resizes);
    kept.keep(root, usage);
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    loadAppFonts();
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir store;
    prepareStore(store.path());
    programStarts(program, store.path());
    Kept kept;
    inProcess(store.path(), kept);
    // Ends with the process, as the app's own root does.
    store.remove();
    std::fflush(stdout);
    std::_Exit(0);
}
