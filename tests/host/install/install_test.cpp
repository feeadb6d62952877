// `cmake --install` into a temporary prefix: the program, the reminder program, the app library,
// the assets and the icons in one folder, a launcher in bin, the desktop entry and the icons in
// the share folder; and the installed program runs from there, wherever it is started.

#include "tests/support/prepared_store.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

struct ProcessRun {
    int exitCode = -1;
    QString output;
};

ProcessRun run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
        const QString &workingFolder = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    if (!finished)
        process.kill();
    const bool normal = finished && process.exitStatus() == QProcess::NormalExit;
    return {normal ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

} // namespace

TEST(Install, PutsEverythingInPlaceAndTheInstalledProgramRuns)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A space in the prefix: the desktop entry must quote the program's path.
    const QString prefix = temp.filePath("my prefix");
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();

    const ProcessRun install = run(QStringLiteral(OSTREL_CMAKE_COMMAND),
                            {"--install", OSTREL_BUILD_DIR, "--prefix", prefix}, system);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    const QDir root(prefix);
    const QFileInfo launcher(root.filePath("bin/ostrel"));
    ASSERT_TRUE(launcher.isSymLink());
    const QString folder = QFileInfo(launcher.canonicalFilePath()).absolutePath();
    EXPECT_EQ(QFileInfo(folder).fileName(), "ostrel");
    EXPECT_TRUE(folder.startsWith(QFileInfo(prefix).canonicalFilePath() + "/"));
    for (const char *file : {"ostrel", "ostrel-reminders", "app.so", "assets/brand/icon_1024.png",
                             "assets/bible/index.json", "assets/fonts"}) {
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(file))) << file;
    }
    for (const int size : kIconSizes) {
        const QString name = QString::number(size);
        const QImage shared(root.filePath("share/icons/hicolor/" + name + "x" + name + "/apps/Ostrel.Ostrel.png"));
        EXPECT_EQ(shared.size(), QSize(size, size)) << size;
        EXPECT_EQ(QImage(QDir(folder).filePath("icons/" + name + ".png")).size(), QSize(size, size)) << size;
    }

    // The desktop entry is valid, names the launcher and the icon, and matches the window.
    const QString entryPath = root.filePath("share/applications/Ostrel.Ostrel.desktop");
    ASSERT_TRUE(QFileInfo::exists(entryPath));
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing: run scripts/setup";
    const ProcessRun validation = run(validator, {entryPath}, system);
    EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
    EXPECT_EQ(validation.output.trimmed().toStdString(), ""); // no warnings either
    QFile entryFile(entryPath);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(entryFile.readAll());
    EXPECT_TRUE(entry.contains("\nExec=\"" + prefix + "/bin/ostrel\"\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nIcon=Ostrel.Ostrel\n"));
    EXPECT_TRUE(entry.contains("\nName=Ostrel\n"));
    EXPECT_TRUE(entry.contains("\nStartupWMClass=Ostrel\n"));

    // The launcher answers its version without a display, and runs the app from another folder
    // with nothing pointing at the build.
    QProcessEnvironment bare = system;
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "OSTREL_DATA_DIR", "LD_LIBRARY_PATH"})
        bare.remove(name);
    const ProcessRun version = run(launcher.filePath(), {"--version"}, bare);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "1.0.3+13\n");

    QTemporaryDir prefs, runtime, elsewhere;
    ostrel::test::prepareStore(prefs.path(), ostrel::ReadingPosition::create("gen", 1));
    QProcessEnvironment environment = bare;
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("OSTREL_PREFS_DIR", prefs.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("ASAN_OPTIONS", system.value("ASAN_OPTIONS") + ":detect_leaks=0");
    const ProcessRun started = run(launcher.filePath(), {"--quit-after-first-chapter"}, environment, elsewhere.path());
    EXPECT_EQ(started.exitCode, 0) << started.output.toStdString();
    EXPECT_TRUE(started.output.contains("First chapter drawn after")) << started.output.toStdString();
}
