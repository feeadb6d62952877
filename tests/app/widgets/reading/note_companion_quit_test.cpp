// Quitting the app within a second of the last key: the words reach the disk, whether the app
// is asked to quit or ended by a signal (a logout's SIGTERM, a closed terminal's SIGHUP,
// Ctrl+C's SIGINT). A child run of this test program types and quits (or waits for the
// signal); this test reads what it left on disk, and what the child says saved it: the pane's
// one-second save runs on a clock the child holds still, so only quitting can save.

#include "app/l10n/app_copy_scope.h"
#include "app/models/note_text_controller.h"
#include "app/platform/quit_signals.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/note/note_text_field.h"
#include "app/widgets/reading/note_companion.h"
#include "tests/support/manual_clock.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/run_task.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

constexpr char kFolderVariable[] = "OSTREL_TEST_QUIT_FOLDER";
constexpr char kTyped[] = "typed and waiting";
constexpr char kSavedByQuitting[] = "saved by: quitting";
constexpr char kSavedBefore[] = "saved by: the pane before quitting";

// Starts this test program in a child process running only the named child test.
void startChild(QProcess &child, const QString &folder, const QString &test)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kFolderVariable, folder);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The save's own task is still waiting when the process ends, as it would be for a user:
    // under the sanitizers that is a leak report, not a fault of what this checks.
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=NoteCompanionQuit." + test});
}

// The one note the child left in the folder.
std::optional<QString> savedNote(const QString &folder)
{
    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService reread(folder, &bible);
    runTask(reread.initialize());
    if (reread.notes().size() != 1)
        return std::nullopt;
    return reread.notes().first().content;
}

// The child's part: a profile, the note pane in a window, "Last words" typed into it. Its
// clock stands still, so the pane's timer never saves.
class TypingChild {
public:
    explicit TypingChild(const QString &folder) : m_bible(&m_assets), m_profiles(folder, &m_bible)
    {
        runTask(m_profiles.initialize());
        const UserProfile made = runTask(m_profiles.createProfile("Anna")).profile;
        runTask(m_profiles.selectProfile(made.id));
        ThemeApplier::apply(&m_window, AppTheme::lightTheme());
        AppCopyScope::provide(&m_window, AppCopy(UiLanguage::en));
        m_window.resize(600, 500);
        (new QVBoxLayout(&m_window))
            ->addWidget(new NoteCompanion({&m_profiles, {"gen", 1, "Genesis 1"}, std::nullopt, {}, &m_bible, &m_clock}));
    }

    void type()
    {
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        auto *field = m_window.findChild<NoteTextField *>("note-body");
        field->setFocus();
        QTest::keyClicks(field, "Last words");
    }

    ProfileService &profiles() { return m_profiles; }
    QWidget &window() { return m_window; }

    // Notes whether anything was saved before the quit began, and says at the end what saved.
    void quitBegins() { m_savedBefore = !m_profiles.notes().isEmpty(); }
    void sayWhatSaved() const
    {
        if (!m_profiles.notes().isEmpty())
            std::printf("%s\n", m_savedBefore ? kSavedBefore : kSavedByQuitting);
        std::fflush(stdout);
    }

private:
    test::ManualClock m_clock; // before the pane, which takes its timer from it
    bool m_savedBefore = false;
    MemoryAssetSource m_assets;
    BibleService m_bible;
    ProfileService m_profiles;
    QWidget m_window;
};

} // namespace

TEST(NoteCompanionQuit, TheLastSecondOfTypingSurvivesQuitting)
{
    QTemporaryDir dir;
    QProcess child;
    startChild(child, dir.path(), "Child_TypeThenQuit");
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    EXPECT_TRUE(output.contains(kSavedByQuitting)) << output.toStdString();

    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService reread(dir.path(), &bible);
    runTask(reread.initialize());
    ASSERT_EQ(reread.notes().size(), 1);
    EXPECT_EQ(reread.notes().first().content, "Last words");
}

TEST(NoteCompanionQuit, TheLastSecondOfTypingSurvivesEachQuitSignal)
{
    const QList<std::pair<int, const char *>> cases{{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};
    for (const auto &[signalNumber, name] : cases) {
        QTemporaryDir dir;
        QProcess child;
        startChild(child, dir.path(), "Child_TypeThenWaitForASignal");
        QByteArray output;
        ASSERT_TRUE(test::waitUntil(
            [&] {
                output += child.readAll();
                return output.contains(kTyped) || child.state() == QProcess::NotRunning;
            },
            60000))
            << name;
        ASSERT_TRUE(output.contains(kTyped)) << name << output.toStdString();

        ::kill(pid_t(child.processId()), signalNumber);
        ASSERT_TRUE(child.waitForFinished(60000)) << name;
        output += child.readAll();
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << name << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << name << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << name << output.toStdString();
        EXPECT_TRUE(output.contains(kSavedByQuitting)) << name << output.toStdString();
        EXPECT_EQ(savedNote(dir.path()), "Last words") << name;
    }
}

// Run only by the tests above, in a process of their own (test discovery leaves out Child_).
TEST(NoteCompanionQuit, Child_TypeThenQuit)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by TheLastSecondOfTypingSurvivesQuitting";
    TypingChild child(folder);
    child.type();

    // Quit before the pane's one-second timer: the save happens as the app quits, and its
    // write as the application object goes.
    QTimer::singleShot(0, qApp, [&child] {
        child.quitBegins();
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_EQ(child.profiles().notes().size(), 1);
    child.sayWhatSaved();
}

TEST(NoteCompanionQuit, Child_TypeThenWaitForASignal)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by TheLastSecondOfTypingSurvivesEachQuitSignal";
    const QuitSignals quitSignals;
    int received = 0;
    TypingChild child(folder);
    QObject::connect(&quitSignals, &QuitSignals::received, [&received, &child](int number) {
        received = number;
        child.quitBegins();
    });
    child.type();
    std::printf("%s\n", kTyped);
    std::fflush(stdout);

    // Runs until the signal quits the application.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_NE(received, 0);
    EXPECT_FALSE(child.window().isVisible()); // closed as the user would close it
    EXPECT_EQ(child.profiles().notes().size(), 1);
    child.sayWhatSaved();
}
