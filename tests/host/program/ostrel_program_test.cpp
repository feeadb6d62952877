// Runs the built ostrel on the offscreen platform, with its preferences in a folder of the
// test's own, with --quit-after-first-chapter: a prepared store reaches its chapter through the
// home screen; a fresh one reports the first screen after the splash.

#include "tests/support/prepared_store.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString output;
    QString log;
};

QProcessEnvironment ostrelEnvironment(const QString &prefsFolder, const QString &runtimeFolder = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("OSTREL_PREFS_DIR", prefsFolder);
    if (!runtimeFolder.isEmpty())
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    // A reading-position save may still be waiting for its write when the program quits (the
    // store finishes the write on exit): under the sanitizers that is a leak report, no fault.
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    return environment;
}

ProgramRun runOstrel(const QString &prefsFolder)
{
    QProcess program;
    program.setProcessEnvironment(ostrelEnvironment(prefsFolder));
    program.start(QStringLiteral(OSTREL_PROGRAM_PATH), {"--quit-after-first-chapter"});
    const bool finished = program.waitForFinished(20000);
    if (!finished)
        program.kill();
    return {finished ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

// A running Ostrel on its own data and runtime folders, ready once it has made its first
// profile and listens for later starts.
struct RunningOstrel {
    QTemporaryDir prefs;
    QTemporaryDir runtime;
    QProcess program;

    bool start()
    {
        // A store with its profile, so the running one goes to home; it is ready once it has
        // said how it runs (its quit signals are set up by then) and listens for later starts.
        test::prepareStore(prefs.path(), std::nullopt);
        program.setProcessEnvironment(ostrelEnvironment(prefs.path(), runtime.path()));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(OSTREL_PROGRAM_PATH), {});
        QByteArray said;
        return test::waitUntil(
            [this, &said] {
                said += program.readAll();
                return said.contains("Firebase") &&
                       !QDir(runtime.path()).entryList({"*.instance"}, QDir::System).isEmpty();
            },
            30000);
    }

    // A later start with these arguments, run to its end.
    ProgramRun startAgain(const QStringList &arguments)
    {
        QProcess later;
        later.setProcessEnvironment(ostrelEnvironment(prefs.path(), runtime.path()));
        later.start(QStringLiteral(OSTREL_PROGRAM_PATH), arguments);
        const bool finished = later.waitForFinished(30000);
        if (!finished)
            later.kill();
        const bool normal = finished && later.exitStatus() == QProcess::NormalExit;
        return {normal ? later.exitCode() : -1,
                QString::fromUtf8(later.readAllStandardOutput() + later.readAllStandardError()), {}};
    }

    // Everything in the data folder: names, contents and times.
    QMap<QString, QByteArray> dataFolder() const
    {
        QMap<QString, QByteArray> files;
        for (const QFileInfo &file : QDir(prefs.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                                      QDir::NoDotAndDotDot)) {
            QFile content(file.filePath());
            content.open(QIODevice::ReadOnly);
            files.insert(file.fileName(),
                         QByteArray::number(file.lastModified().toMSecsSinceEpoch()) + ' ' + content.readAll());
        }
        return files;
    }

    // Quits it as a logout does.
    ProgramRun terminate()
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool finished = program.waitForFinished(30000);
        if (!finished)
            program.kill();
        const bool normal = finished && program.exitStatus() == QProcess::NormalExit;
        return {normal ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput()), {}};
    }
};

} // namespace

TEST(OstrelProgram, AFreshStoreReportsTheLanguageStep)
{
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    const ProgramRun run = runOstrel(prefs.path());
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.log.toStdString();
    EXPECT_TRUE(QRegularExpression("^No chapter opens: the first screen after the splash is language, drawn after "
                                   "\\d+ ms\\n$")
                    .match(run.output)
                    .hasMatch())
        << run.output.toStdString();
    // This build has no cloud settings: the whole run is offline.
    EXPECT_TRUE(run.log.contains("Firebase not configured, running in offline mode: ")) << run.log.toStdString();
}

TEST(OstrelProgram, APreparedStoreReopensItsChapterThroughHome)
{
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    test::prepareStore(prefs.path(), ReadingPosition::create("psa", 23));
    const ProgramRun run = runOstrel(prefs.path());
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.log.toStdString();
    EXPECT_TRUE(QRegularExpression("^Home drawn after \\d+ ms\\nFirst chapter drawn after \\d+ ms\\n$")
                    .match(run.output)
                    .hasMatch())
        << run.output.toStdString();
    ProfileService profiles(prefs.path());
    runTask(profiles.initialize());
    ASSERT_EQ(profiles.profiles().size(), 1);
    ASSERT_TRUE(profiles.activeData() && profiles.activeData()->lastPosition);
    EXPECT_EQ(profiles.activeData()->lastPosition->bookId, "psa");
    EXPECT_EQ(profiles.activeData()->lastPosition->chapter, 23);
}

TEST(OstrelProgram, EveryStoredTranslationReachesItsChapter)
{
    // The bundles keep a chapter in memory and show it at once; "bsb" does not ship and the
    // primary text stands in.
    for (const char *translation : {"kjv", "web", "hlv", "bsb"}) {
        SCOPED_TRACE(translation);
        QTemporaryDir prefs;
        ASSERT_TRUE(prefs.isValid());
        test::prepareStore(prefs.path(), ReadingPosition::create("jhn", 3), translation);
        const ProgramRun run = runOstrel(prefs.path());
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.log.toStdString();
        EXPECT_TRUE(QRegularExpression("^Home drawn after \\d+ ms\\nFirst chapter drawn after \\d+ ms\\n$")
                        .match(run.output)
                        .hasMatch())
            << run.output.toStdString() << run.log.toStdString();
    }
}

TEST(OstrelProgram, WithoutALastPlaceHomeIsTheEnd)
{
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    test::prepareStore(prefs.path(), std::nullopt);
    const ProgramRun run = runOstrel(prefs.path());
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.log.toStdString();
    EXPECT_TRUE(QRegularExpression("^Home drawn after \\d+ ms\\nNo chapter to reopen on the first screen after the "
                                   "splash: home\\n$")
                    .match(run.output)
                    .hasMatch())
        << run.output.toStdString();
}

// A reminder clicked while Ostrel is not running starts it with its payload: the verse opens
// though no notification service answers on the bus.
TEST(OstrelProgram, AReminderThatStartsItOpensItsVerseWithoutANotificationService)
{
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    test::prepareStore(prefs.path(), std::nullopt);
    QProcessEnvironment environment = ostrelEnvironment(prefs.path());
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + prefs.filePath("no-bus-here"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(OSTREL_PROGRAM_PATH), {"--notification-payload=web|psa|23|1", "--quit-after-first-chapter"});
    const bool finished = program.waitForFinished(20000);
    if (!finished)
        program.kill();
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QString log = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(finished);
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString() << log.toStdString();
    EXPECT_TRUE(output.contains("First chapter drawn after")) << output.toStdString() << log.toStdString();
}

TEST(OstrelProgram, ALaterStartHandsItsArgumentsToTheRunningOneAndEnds)
{
    RunningOstrel running;
    ASSERT_TRUE(running.start());

    // Without the running one, this start would open the data itself and report its chapter.
    const ProgramRun later = running.startAgain({"--notification-payload=web|psa|23|1", "--quit-after-first-chapter"});
    EXPECT_EQ(later.exitCode, 0) << later.output.toStdString();
    EXPECT_FALSE(later.output.contains("First chapter")) << later.output.toStdString();
    EXPECT_EQ(running.program.state(), QProcess::Running);

    // A logout ends the running one as closing its window does.
    EXPECT_EQ(running.terminate().exitCode, 0);
    ProfileService profiles(running.prefs.path());
    runTask(profiles.initialize());
    EXPECT_EQ(profiles.profiles().size(), 1);
}

TEST(OstrelProgram, ALaterStartThatGetsNoAnswerSaysSoAndLeavesTheDataAlone)
{
    RunningOstrel running;
    ASSERT_TRUE(running.start());
    ::kill(pid_t(running.program.processId()), SIGSTOP); // hangs: takes nothing, answers nothing
    const QMap<QString, QByteArray> before = running.dataFolder();

    const ProgramRun later = running.startAgain({"--notification-payload=web|psa|23|1"});
    EXPECT_EQ(later.exitCode, 1);
    EXPECT_TRUE(later.output.contains("Ostrel is already running but did not answer")) << later.output.toStdString();
    EXPECT_EQ(running.dataFolder(), before);

    ::kill(pid_t(running.program.processId()), SIGCONT);
    EXPECT_EQ(running.terminate().exitCode, 0);
}

TEST(OstrelProgram, AnswersItsVersionWithoutADisplayOrTouchingTheData)
{
    QTemporaryDir prefs, runtime;
    QProcessEnvironment environment = ostrelEnvironment(prefs.path(), runtime.path());
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(OSTREL_PROGRAM_PATH), {"--version"});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), "1.0.3+13\n");
    EXPECT_TRUE(QDir(prefs.path()).isEmpty());
    EXPECT_TRUE(QDir(runtime.path()).isEmpty());

    // Without a display there is no window to open: the program says so and ends with 1.
    program.start(QStringLiteral(OSTREL_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(program.readAllStandardError().contains("no display was found"));
    EXPECT_TRUE(QDir(prefs.path()).isEmpty());
}

TEST(OstrelProgram, AnswersHelpAndEndsWithoutADisplayWhateverThePlatform)
{
    struct Case {
        const char *name;
        QStringList arguments;
        QMap<QString, QString> environment; // on top of one without any display
        int status;
        const char *says;
        bool readsData; // started as the running Ostrel before the display failed it
    };
    const Case cases[] = {
        {"help without a display", {"--help"}, {}, 0, "Usage: ostrel [options]", false},
        {"help asked in short", {"-h", "--quit-after-first-chapter"}, {{"QT_QPA_PLATFORM", "xcb"}}, 0, "--version",
         false},
        {"xcb without DISPLAY", {}, {{"QT_QPA_PLATFORM", "xcb"}}, 1, "\"xcb\" needs DISPLAY, which is unset", false},
        {"xcb with a display nobody serves", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}}, 1,
         "the display could not be reached", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir prefs, runtime;
        QProcessEnvironment environment = ostrelEnvironment(prefs.path(), runtime.path());
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(name);
        for (auto it = c.environment.begin(); it != c.environment.end(); ++it)
            environment.insert(it.key(), it.value());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(OSTREL_PROGRAM_PATH), c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        const QString output =
            QString::fromUtf8(c.status == 0 ? program.readAllStandardOutput() : program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(program.exitCode(), c.status) << output.toStdString();
        EXPECT_TRUE(output.contains(c.says)) << output.toStdString();
        EXPECT_TRUE(QDir(prefs.path()).isEmpty()) << "nothing is written";
        if (!c.readsData) {
            EXPECT_TRUE(QDir(runtime.path()).isEmpty()) << "it asks nobody and claims nothing";
        }
    }
}

TEST(OstrelProgram, IgnoresArgumentsThatAreNotItsOwn)
{
    QTemporaryDir prefs;
    test::prepareStore(prefs.path(), ReadingPosition::create("gen", 1));
    QProcess program;
    program.setProcessEnvironment(ostrelEnvironment(prefs.path()));
    // Qt's own options among them: the app alone reads the command line.
    program.start(QStringLiteral(OSTREL_PROGRAM_PATH),
                  {"--unknown", "-platform", "no-such-platform", "-reverse", "stray", "--quit-after-first-chapter",
                   QString::fromUtf8(u8"--notification-payload=한글|Ж")});
    ASSERT_TRUE(program.waitForFinished(20000));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("\nFirst chapter drawn after")) << output.toStdString();
}
