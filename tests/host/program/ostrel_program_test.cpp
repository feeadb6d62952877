// Runs the built ostrel on the offscreen platform, with its preferences in a folder of the
// test's own, until it has drawn the first chapter.

#include "app/services/profiles/profile_service.h"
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
    return {finished ? program.exitCode() : -1, QString::fromUtf8(program.readAllStandardOutput())};
}

} // namespace

TEST(OstrelProgram, OpensTheReaderOnTheStoredPlaceAndQuitsOnceItIsDrawn)
{
    QTemporaryDir prefs;
    ASSERT_TRUE(prefs.isValid());

    // A first start makes the "Reader" profile and opens Genesis 1.
    const ProgramRun first = runOstrel(prefs.path());
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    EXPECT_TRUE(QRegularExpression("^First chapter drawn after \\d+ ms\\n$").match(first.output).hasMatch())
        << first.output.toStdString();
    {
        ProfileService profiles(prefs.path());
        runTask(profiles.initialize());
        ASSERT_EQ(profiles.profiles().size(), 1);
        EXPECT_EQ(profiles.profiles().first().name, "Reader");
        ASSERT_TRUE(profiles.activeData() && profiles.activeData()->lastPosition);
        EXPECT_EQ(profiles.activeData()->lastPosition->bookId, "gen");
        EXPECT_EQ(profiles.activeData()->lastPosition->chapter, 1);
        // The next start opens where this profile reads now.
        runTask(profiles.updateReadingPosition(ReadingPosition::create("psa", 23)));
    }

    const ProgramRun second = runOstrel(prefs.path());
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
    ProfileService profiles(prefs.path());
    runTask(profiles.initialize());
    EXPECT_EQ(profiles.profiles().size(), 1);
    EXPECT_EQ(profiles.activeData()->lastPosition->bookId, "psa");
    EXPECT_EQ(profiles.activeData()->lastPosition->chapter, 23);
}
