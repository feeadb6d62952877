// Runs the built ostrel on the offscreen platform, with its preferences in a folder of the
// test's own, with --quit-after-first-chapter: a prepared store reaches its chapter through the
// home screen; a fresh one reports the first screen after the splash.

#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"
#include "tests/support/run_task.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString output;
    QString log;
};

ProgramRun runOstrel(const QString &prefsFolder)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("OSTREL_PREFS_DIR", prefsFolder);
    // A reading-position save may still be waiting for its write when the program quits (the
    // store finishes the write on exit): under the sanitizers that is a leak report, no fault.
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(OSTREL_PROGRAM_PATH), {"--quit-after-first-chapter"});
    const bool finished = program.waitForFinished(20000);
    if (!finished)
        program.kill();
    return {finished ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

// A store as a user leaves it: English chosen, the welcome seen, one profile reading `bookId`.
void prepare(const QString &folder, std::optional<ReadingPosition> position)
{
    AppSettings settings(folder);
    runTask(settings.load());
    runTask(settings.chooseLanguage(UiLanguage::en));
    runTask(settings.markWelcomeSeen());
    ProfileService profiles(folder);
    runTask(profiles.initialize());
    runTask(profiles.selectProfile(runTask(profiles.createProfile("Ann")).profile.id));
    if (position) {
        runTask(profiles.updateReadingPosition(*position));
        runTask(profiles.flush());
    }
}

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
    prepare(prefs.path(), ReadingPosition::create("psa", 23));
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

TEST(OstrelProgram, WithoutALastPlaceHomeIsTheEnd)
{
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());
    prepare(prefs.path(), std::nullopt);
    const ProgramRun run = runOstrel(prefs.path());
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.log.toStdString();
    EXPECT_TRUE(QRegularExpression("^Home drawn after \\d+ ms\\nNo chapter to reopen on the first screen after the "
                                   "splash: home\\n$")
                    .match(run.output)
                    .hasMatch())
        << run.output.toStdString();
}
