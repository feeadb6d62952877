// Quitting the app within a second of the last key: the words reach the disk. A child run of
// this test program types and quits; this test reads what it left on disk.

#include "app/l10n/app_copy_scope.h"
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
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

constexpr char kFolderVariable[] = "OSTREL_TEST_QUIT_FOLDER";

} // namespace

TEST(NoteCompanionQuit, TheLastSecondOfTypingSurvivesQuitting)
{
    QTemporaryDir dir;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kFolderVariable, dir.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The save's own task is still waiting when the process ends, as it would be for a user:
    // under the sanitizers that is a leak report, not a fault of what this checks.
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=NoteCompanionQuit.DISABLED_TypeThenQuit", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService reread(dir.path(), &bible);
    runTask(reread.initialize());
    ASSERT_EQ(reread.notes().size(), 1);
    EXPECT_EQ(reread.notes().first().content, "Last words");
}

// Run only by the test above, in a process of its own.
TEST(NoteCompanionQuit, DISABLED_TypeThenQuit)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by TheLastSecondOfTypingSurvivesQuitting";
    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService profiles(folder, &bible);
    runTask(profiles.initialize());
    const UserProfile made = runTask(profiles.createProfile("Anna")).profile;
    runTask(profiles.selectProfile(made.id));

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

    // Quit before the pane's one-second timer: the save happens as the app quits, and its
    // write as the application object goes.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(profiles.notes().size(), 1);
}
