// Handing a note to other programs: the private folder its ink image is written in, the
// desktop's share sheet (the mail program, or the clipboard), and the image picker's dialog.

#include "app/platform/image_picker.h"
#include "app/platform/private_file.h"
#include "app/platform/share_sheet.h"
#include "tests/support/run_task.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

namespace {

// A file that cannot be opened reads as an empty array, so a missing file fails the comparison
// instead of stopping the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The completion is finished before it is returned, so an opener built on it answers at once with
// value.
Completion<bool> answered(bool value)
{
    Completion<bool> done;
    done.complete(value);
    return done;
}

// A program in `dir` running the shell `body` (with "$1" the folder it is given).
QString script(const QTemporaryDir &dir, const QString &name, const QString &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    file.close();
    // Owner read, write and execute let the code under test start the file directly as a program
    // through its #!/bin/sh line.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

bool opens(const DesktopShareSheet::OpenFolder &open, const QString &folder)
{
    // runTask takes a task, so the opener's completion is awaited inside a small coroutine that
    // returns its value.
    auto wait = [](Completion<bool> opening) -> QCoro::Task<bool> { co_return co_await opening; };
    return runTask(wait(open(folder)));
}

} // namespace

TEST(PrivateFile, IsWrittenInAFolderOfTheUsersOwn)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("share");
    const PrivateFileResult first = savePrivateFile("note-ink.png", "one", folder);
    ASSERT_TRUE(first.path) << first.error.toStdString();
    EXPECT_EQ(*first.path, folder + "/note-ink.png");
    EXPECT_EQ(readAll(*first.path), "one");
    const QFileDevice::Permissions rights = QFileInfo(folder).permissions();
    EXPECT_TRUE(rights.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // 0x0077 covers the group and other read, write and execute flags of QFileDevice::Permissions,
    // and every one of them must be clear.
    EXPECT_EQ(int(rights) & 0x0077, 0) << "nobody else may enter the folder";

    // A later share replaces the earlier file.
    ASSERT_TRUE(savePrivateFile("note-ink.png", "two", folder).path);
    // The first result's path is read again: the same name in the same folder gives the same file,
    // which now holds the second content.
    EXPECT_EQ(readAll(*first.path), "two");

    // A link planted under that name is replaced, not followed.
    const QString target = dir.filePath("victim.txt");
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    // The saved file is removed first, because QFile::link will not replace a file that already
    // exists.
    QFile::remove(*first.path);
    ASSERT_TRUE(QFile::link(target, *first.path));
    ASSERT_TRUE(savePrivateFile("note-ink.png", "three", folder).path);
    EXPECT_EQ(readAll(target), "keep");
    EXPECT_FALSE(QFileInfo(*first.path).isSymLink());
    EXPECT_EQ(readAll(*first.path), "three");
}

TEST(PrivateFile, RefusesAFolderThatIsALinkAndNamesThatAreNotPlain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("share")));
    const PrivateFileResult linked = savePrivateFile("note-ink.png", "x", dir.filePath("share"));
    EXPECT_FALSE(linked.path);
    EXPECT_FALSE(linked.error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("elsewhere/note-ink.png")));

    // A name with a folder part, a parent step or no characters at all is refused, with no path
    // returned.
    for (const char *name : {"../note-ink.png", "a/b.png", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(savePrivateFile(name, "x", dir.filePath("plain")).path);
    }
}

TEST(DesktopShareSheet, HandsTheTextAndFilesToTheMailProgram)
{
    QTemporaryDir dir;
    const QString record = dir.filePath("arguments.txt");
    const QString program = dir.filePath("xdg-email");
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes each argument on a line of its own, as the program received it.
    script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\nmv '%1.part' '%1'\n")
                     .arg(record)
                     .toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The opener fails the test if it is called, since no folder is shown when the mail program
    // takes the files.
    DesktopShareSheet sheet(program, [](const QString &) {
        ADD_FAILURE() << "no folder opens when the mail program takes the files";
        return answered(false);
    });
    // The text holds shell command substitution, backquotes and quotes, and if any shell parsed
    // it, touch would create the file named ran.
    const QString text = QStringLiteral("Psalm 23; $(touch %1) `id` 'quoted'").arg(dir.filePath("ran"));
    const ShareResult result = runTask(sheet.share(text, {{"/tmp/share/note-ink.png", "image/png"}}));
    EXPECT_EQ(result.way, ShareResult::Way::handedOver);
    // The script writes its record under a .part name and then renames it, so once the record
    // exists its content is complete.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(record); }, 10000));
    // The file follows --attach and the text follows --body, each as a single argument, in exactly
    // this order.
    EXPECT_EQ(QString::fromUtf8(readAll(record)),
              "--attach\n/tmp/share/note-ink.png\n--body\n" + text + "\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("ran"))) << "no shell read the text";
}

TEST(DesktopShareSheet, WithoutAMailProgramCopiesTheTextAndOpensTheFolder)
{
    QTemporaryDir dir;
    QStringList opened;
    bool opens = true;
    // The opener records every folder it is asked to open and answers with opens, which it reads
    // by reference so the test can switch it later.
    DesktopShareSheet sheet(dir.filePath("no-such-program"), [&opened, &opens](const QString &folder) {
        opened.append(folder);
        return answered(opens);
    });
    ShareResult result = runTask(sheet.share("Words", {{"/tmp/share/note-ink.png", "image/png"}}));
    EXPECT_EQ(result.way, ShareResult::Way::copied);
    // The folder is the one that holds the shared file: /tmp/share/note-ink.png gives /tmp/share.
    EXPECT_EQ(result.folder, "/tmp/share");
    EXPECT_TRUE(result.folderOpened);
    EXPECT_EQ(opened, QStringList{"/tmp/share"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Words");

    result = runTask(sheet.share("Text only", {}));
    EXPECT_EQ(result.way, ShareResult::Way::copied);
    EXPECT_TRUE(result.folder.isEmpty());
    EXPECT_FALSE(result.folderOpened);
    // With no files there is no folder to show, so the opener is not called again and the list
    // keeps its one entry.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Text only");

    // No program showed the folder: the text is copied all the same, and the answer says so.
    opens = false;
    result = runTask(sheet.share("Again", {{"/tmp/share/note-ink.png", "image/png"}}));
    EXPECT_EQ(result.way, ShareResult::Way::copied);
    EXPECT_EQ(result.folder, "/tmp/share");
    EXPECT_FALSE(result.folderOpened);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Again");
}

// The folder counts as opened only when the program asked to open it says so (or still runs,
// as a file manager kept in the foreground does); one that is missing or fails did not open it.
TEST(DesktopShareSheet, TheFolderOpensOnlyWhenItsProgramSucceeds)
{
    QTemporaryDir dir;
    const QString record = dir.filePath("folder.txt");
    using std::chrono::milliseconds;
    // Each case is a program standing in for a folder opener, how long folderOpener waits for it,
    // and whether the folder should count as opened.
    const struct {
        const char *name;
        QString program;
        milliseconds wait; // long enough for the quick ones to end on a busy machine
        bool opened;
    } cases[] = {
        {"ends well", script(dir, "ok", QStringLiteral("printf '%s' \"$1\" > '%1'").arg(record)), milliseconds(8000), true},
        {"no program for folders", script(dir, "none", "echo 'no method available for opening' >&2; exit 3"),
         milliseconds(8000), false},
        {"missing", dir.filePath("no-such-opener"), milliseconds(8000), false},
        {"stays open", script(dir, "stays", "exec sleep 5"), milliseconds(300), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The quick scripts end well within their wait, while the sleeping one is still running
        // when its 300 ms run out.
        EXPECT_EQ(opens(DesktopShareSheet::folderOpener(c.program, c.wait), "/tmp/share"), c.opened);
    }
    // Only the ok script writes the record, and a record equal to the whole folder path shows that
    // the path reached it unsplit as $1.
    EXPECT_EQ(QString::fromUtf8(readAll(record)), "/tmp/share") << "the folder, as one argument";
}

TEST(ImagePicker, AsksWithTheFileDialogOpenedWithoutALoop)
{
    EXPECT_EQ(ImagePicker::nameFilter(), "Images (*.jpg *.jpeg *.png *.bmp *.webp *.gif *.tif *.tiff *.apng)");
    QTemporaryDir dir;
    const QString chosen = dir.filePath("photo.png");
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png");
    file.close();

    QWidget window;
    window.show();
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "chosen" : "cancelled");
        // The outer optional tells whether pickImage has answered yet, and the inner one holds the
        // chosen path, or nothing on cancel.
        std::optional<std::optional<QString>> answer;
        auto wait = [](QWidget *parent, std::optional<std::optional<QString>> *out) -> QCoro::Task<> {
            *out = co_await ImagePicker::instance().pickImage(parent);
        };
        // The task starts at once and stays suspended on the picker, so the dialog is looked for
        // by running events until a child of window named image-picker appears.
        QCoro::Task<> task = wait(&window, &answer);
        QFileDialog *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = window.findChild<QFileDialog *>("image-picker")) != nullptr; }));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->nameFilters(), QStringList{ImagePicker::nameFilter()});
        EXPECT_TRUE(dialog->isVisible());
        if (accept) {
            dialog->selectFile(chosen);
            // QFileDialog overrides accept as a protected function, so it is invoked by name
            // through the meta-object as the slot it is, while reject stays public.
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject();
        }
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
        if (accept)
            EXPECT_EQ(answer->value_or(QString()), chosen);
        else
            EXPECT_FALSE(answer->has_value());
        // Pending events are run before the next round, so whatever the closed dialog left queued
        // is handled before a new dialog is searched for.
        drainEvents();
    }
}
