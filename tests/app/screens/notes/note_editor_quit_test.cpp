// Closing the app while the editor holds unsaved typing: the words reach the disk. A child run
// of this test program types and quits; this test reads what it left on disk.

#include "app/l10n/app_copy_scope.h"
#include "app/models/note_text_controller.h"
#include "app/screens/notes/note_editor_screen.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/note/note_text_field.h"
#include "tests/support/child_test_run.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/run_task.h"
#include "tests/support/test_screen_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::ChildTestRun;
using ostrel::test::runTestInChild;
using ostrel::test::runTask;
using ostrel::test::TestScreenServices;

namespace {
constexpr char kFolderVariable[] = "OSTREL_TEST_EDITOR_QUIT_FOLDER";
} // namespace

TEST(NoteEditorQuit, UnsavedTypingSurvivesQuitting)
{
    QTemporaryDir dir;
    const ChildTestRun run = runTestInChild("NoteEditorQuit.Child_TypeThenQuit", kFolderVariable, dir.path());
    ASSERT_TRUE(run.passed()) << run.output.toStdString();

    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService reread(dir.path(), &bible);
    runTask(reread.initialize());
    ASSERT_EQ(reread.notes().size(), 1);
    EXPECT_EQ(reread.notes().first().content, "Last words");
}

// Run only by the test above, in a process of its own (test discovery leaves out Child_).
TEST(NoteEditorQuit, Child_TypeThenQuit)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by UnsavedTypingSurvivesQuitting";
    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService profiles(folder, &bible);
    const TestScreenServices services(profiles, bible);
    runTask(profiles.initialize());
    const UserProfile made = runTask(profiles.createProfile("Anna")).profile;
    runTask(profiles.selectProfile(made.id));

    QWidget window;
    ThemeApplier::apply(&window, AppTheme::lightTheme());
    AppCopyScope::provide(&window, AppCopy(UiLanguage::en));
    window.resize(600, 500);
    auto *editor = new NoteEditorScreen(services, {});
    (new QVBoxLayout(&window))->addWidget(new PageStack(editor));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    NoteTextField *field = editor->page()->textField();
    field->setFocus();
    QTest::keyClicks(field, "Last words");

    // Closing the window quits: the save happens as the app quits, and its write as the
    // application object goes.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(profiles.notes().size(), 1);
}

namespace {
constexpr char kPhotoFolderVariable[] = "OSTREL_TEST_EDITOR_PHOTO_QUIT_FOLDER";
} // namespace

// The photo dialog is open when the user closes the main window: the window still closes (a
// window blocked by a modal dialog never hears the desktop's close), the dialog goes first,
// the app quits and the typed words are saved.
TEST(NoteEditorQuit, ClosingTheWindowWithThePhotoDialogOpenClosesItAndQuitsSaving)
{
    QTemporaryDir dir;
    const ChildTestRun run =
        runTestInChild("NoteEditorQuit.Child_CloseWithThePhotoDialogOpen", kPhotoFolderVariable, dir.path());
    ASSERT_TRUE(run.passed()) << run.output.toStdString();

    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService reread(dir.path(), &bible);
    runTask(reread.initialize());
    ASSERT_EQ(reread.notes().size(), 1);
    EXPECT_EQ(reread.notes().first().content, "Before the photo");
}

// Run only by the test above, in a process of its own (test discovery leaves out Child_).
TEST(NoteEditorQuit, Child_CloseWithThePhotoDialogOpen)
{
    const QString folder = qEnvironmentVariable(kPhotoFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by ClosingTheWindowWithThePhotoDialogOpenClosesItAndQuitsSaving";
    MemoryAssetSource assets;
    BibleService bible(&assets);
    ProfileService profiles(folder, &bible);
    const TestScreenServices services(profiles, bible);
    runTask(profiles.initialize());
    const UserProfile made = runTask(profiles.createProfile("Anna")).profile;
    runTask(profiles.selectProfile(made.id));

    QWidget window;
    ThemeApplier::apply(&window, AppTheme::lightTheme());
    AppCopyScope::provide(&window, AppCopy(UiLanguage::en));
    window.resize(600, 500);
    auto *editor = new NoteEditorScreen(services, {});
    (new QVBoxLayout(&window))->addWidget(new PageStack(editor));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    NoteTextField *field = editor->page()->textField();
    field->setFocus();
    QTest::keyClicks(field, "Before the photo");

    auto *photo = window.findChild<QAbstractButton *>("note-photo");
    ASSERT_NE(photo, nullptr);
    QTest::mouseClick(photo, Qt::LeftButton);
    QPointer<QWidget> dialog;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "image-picker" && top->isVisible())
                dialog = top;
        }
        return !dialog.isNull();
    }));
    // Nothing blocks the window: the desktop's close reaches it.
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);

    bool dialogGoneFirst = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { dialogGoneFirst = !dialog || !dialog->isVisible(); });
    bool closedInTime = true;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        closedInTime = false;
        QCoreApplication::quit();
    });
    limit.start(20000);
    // As the desktop closes it; the app quits when its last window closes.
    QTimer::singleShot(0, &window, [&] { window.windowHandle()->close(); });
    QCoreApplication::exec();
    EXPECT_TRUE(closedInTime) << "closing the window did not end the app";
    EXPECT_TRUE(dialogGoneFirst);
    EXPECT_EQ(profiles.notes().size(), 1);
}
