// A logout (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT) within the note pane's
// one-second save delay: the typed words reach the disk and the process ends with status 0,
// as when the window is closed. A child run of this test program types and waits; this test
// signals it 0.3 s after the last key and reads what it left on disk.

#include "app/l10n/app_copy_scope.h"
#include "app/platform/quit_signals.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/note/note_text_controller.h"
#include "app/widgets/note/note_text_field.h"
#include "app/widgets/reading/note_companion.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/run_task.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

constexpr char kFolderVariable[] = "OSTREL_TEST_SIGNAL_FOLDER";
constexpr char kTyped[] = "typed and waiting";

} // namespace

TEST(QuitSignals, TheLastSecondOfTypingSurvivesEachQuitSignal)
{
    const QList<std::pair<int, const char *>> cases{{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto &[signalNumber, name] : cases) {
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kFolderVariable, dir.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // The save's own task is still waiting when the process ends, as it would be for a
        // user: under the sanitizers that is a leak report, not a fault of what this checks.
        const QString asan = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=QuitSignals.DISABLED_TypeThenWait", "--gtest_also_run_disabled_tests"});
        QByteArray output;
        ASSERT_TRUE(test::waitUntil(
            [&] {
                output += child.readAll();
                return output.contains(kTyped) || child.state() == QProcess::NotRunning;
            },
            60000))
            << name;
        ASSERT_TRUE(output.contains(kTyped)) << name << output.toStdString();

        QThread::msleep(300); // the moment of the signal, well inside the pane's save delay
        ::kill(pid_t(child.processId()), signalNumber);
        ASSERT_TRUE(child.waitForFinished(60000)) << name;
        output += child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << name << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << name << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << name << output.toStdString();

        MemoryAssetSource assets;
        BibleService bible(&assets);
        ProfileService reread(dir.path(), &bible);
        runTask(reread.initialize());
        ASSERT_EQ(reread.notes().size(), 1) << name;
        EXPECT_EQ(reread.notes().first().content, "Last words") << name;
    }
}

// Run only by the test above, in a process of its own.
TEST(QuitSignals, DISABLED_TypeThenWait)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by TheLastSecondOfTypingSurvivesEachQuitSignal";
    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService profiles(folder, &bible);
    runTask(profiles.initialize());
    const UserProfile made = runTask(profiles.createProfile("Anna")).profile;
    runTask(profiles.selectProfile(made.id));

    const QuitSignals quitSignals;
    int received = 0;
    QObject::connect(&quitSignals, &QuitSignals::received, [&received](int number) { received = number; });

    QWidget window;
    ThemeApplier::apply(&window, AppTheme::lightTheme());
    AppCopyScope::provide(&window, AppCopy(UiLanguage::en));
    window.resize(600, 500);
    (new QVBoxLayout(&window))->addWidget(new NoteCompanion({&profiles, {"gen", 1, "Genesis 1"}, std::nullopt, {}, &bible}));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *field = window.findChild<NoteTextField *>("note-body");
    field->setFocus();
    QTest::keyClicks(field, "Last words");
    std::printf("%s\n", kTyped);
    std::fflush(stdout);

    // Runs until the signal quits the application.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_NE(received, 0);
    EXPECT_FALSE(window.isVisible()); // closed as the user would close it
    EXPECT_EQ(profiles.notes().size(), 1);
}
