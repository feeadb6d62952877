// Kills a process that saves changes through the profile service, at random moments and while it
// writes, again and again, with the disk now and then full; after every kill, every save it was
// told was done must be there, and the data must read.
//
// The suite runs a few dozen kills. A longer run by hand, from the build folder:
//   OSTREL_CRASH_KILLS=300 tests/app/services/profiles/tests_app_services_profiles
//       --gtest_filter=ProfileCrash.NoConfirmedSaveIsLostToKills

#include "app/platform/preferences_store.h"
#include "app/services/profiles/profile_service.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

constexpr char kFolderVariable[] = "OSTREL_TEST_CRASH_FOLDER";
constexpr char kModeVariable[] = "OSTREL_TEST_CRASH_MODE"; // "save", "save-disk-full" or "check"

// Step k's change, one of five kinds, each a confirmed save of its own.
int kindOf(int step)
{
    return step % 5;
}

Note noteOf(int step)
{
    QRandomGenerator random{quint32(step)};
    Handwriting ink;
    for (int s = 0; s < 20; ++s) {
        InkStroke stroke;
        for (int p = 0; p < 50; ++p)
            stroke.points.append(InkPoint{random.bounded(10000) / 10000.0, random.bounded(10000) / 10000.0, 0.5});
        ink.strokes.append(stroke);
    }
    QList<NotePhoto> photos;
    if (step % 10 == 0)
        photos.append(NotePhoto{QString::number(step), 0.1, 0.2, 0.5, 0.4, QString(256 * 1024, QChar(u'A' + step % 26))});
    return Note::create(QStringLiteral("Step %1").arg(step), QStringLiteral("Step %1").arg(step),
                        {.id = QStringLiteral("step-%1").arg(step), .ink = ink, .photos = photos});
}

QCoro::Task<SaveResult> saveStep(ProfileService *service, int step)
{
    switch (kindOf(step)) {
    case 0:
        co_return co_await service->addNote(noteOf(step));
    case 1:
        co_return co_await service->addBookmark(VerseReference{"rev", step, "1"});
    case 2:
        co_return co_await service->setChapterRead("psa", step, true);
    case 3:
        co_return co_await service->addUnderline(VerseReference{"gen", step, "1"}, HighlightColor(step % 5));
    default: {
        const UserProfile renamed = service->activeProfile()->copyWith({.name = QStringLiteral("Crash %1").arg(step)});
        co_return co_await service->updateProfile(renamed);
    }
    }
}

bool stepPresent(const ProfileService &service, int step)
{
    switch (kindOf(step)) {
    case 0: {
        const Note expected = noteOf(step);
        for (const Note &note : service.notes()) {
            if (note.id == expected.id)
                return note.ink == expected.ink && note.photos == expected.photos;
        }
        return false;
    }
    case 1:
        return service.isBookmarked(VerseReference{"rev", step, "1"});
    case 2:
        return service.isChapterRead("psa", step);
    case 3:
        return service.getUnderline(VerseReference{"gen", step, "1"}).has_value();
    default:
        return service.activeProfile()->name.mid(6).toInt() >= step;
    }
}

void say(const QByteArray &line)
{
    std::fputs(("crash: " + line + "\n").constData(), stdout);
    std::fflush(stdout);
}

struct ChildRun {
    int have = -1;          // steps found whole at its start
    bool hole = false;      // a later step found without an earlier one
    int lastDone = 0;       // the last step it was told was saved
    bool killedInWrite = false;
    bool failedSaves = false;
    QByteArray output;
};

} // namespace

// Run by the test below, in processes of its own: saves step after step until it is killed.
TEST(ProfileCrash, Child_SaveUntilKilled)
{
    const QString folder = qEnvironmentVariable(kFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by NoConfirmedSaveIsLostToKills";
    const QString mode = qEnvironmentVariable(kModeVariable);
    ProfileService service(folder);
    runTask(service.initialize(), 60000);
    if (!service.activeProfile()) {
        // The first run, or one killed before its profile was chosen.
        const UserProfile profile =
            service.profiles().isEmpty() ? runTask(service.createProfile("Crash 0")).profile : service.profiles()[0];
        ASSERT_EQ(runTask(service.selectProfile(profile.id)).status, SelectResult::Status::selected);
    }
    int have = 0;
    while (stepPresent(service, have + 1))
        ++have;
    for (int later = have + 2; later <= have + 40; ++later) {
        if (kindOf(later) != 4 && stepPresent(service, later))
            say("hole " + QByteArray::number(later));
    }
    say("have " + QByteArray::number(have));
    if (mode == "check")
        return;

    // With a full disk, the third to the fifth saves fail; the next one writes them all.
    std::optional<test::FileSizeLimit> full;
    for (int step = have + 1;; ++step) {
        if (mode == "save-disk-full" && step == have + 3)
            full.emplace(0);
        else if (step == have + 6)
            full.reset();
        say("start " + QByteArray::number(step));
        const SaveResult saved = runTask(saveStep(&service, step), 60000);
        say((saved.saved() ? "done " : "failed ") + QByteArray::number(step));
    }
}

namespace {

ChildRun runChild(const QString &folder, const QString &mode, QRandomGenerator &random)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kFolderVariable, folder);
    environment.insert(kModeVariable, mode);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ProfileCrash.Child_SaveUntilKilled"});
    ChildRun run;
    if (!child.waitForStarted(30000))
        return run;
    // Killed a random time after it starts saving, or at once when it starts a write.
    const bool inWrite = random.bounded(2) == 0;
    const int delayMs = random.bounded(400);
    const int writesBefore = random.bounded(12);
    int starts = 0;
    QElapsedTimer sinceHave;
    bool started = false;
    QByteArray last;
    QElapsedTimer limit;
    limit.start();
    while (child.state() != QProcess::NotRunning && limit.elapsed() < 60000) {
        child.waitForReadyRead(5);
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            run.output += line + '\n';
            if (!line.startsWith("crash: "))
                continue;
            last = line.mid(7);
            if (last.startsWith("have ")) {
                run.have = last.mid(5).toInt();
                started = true;
                sinceHave.start();
            } else if (last.startsWith("hole ")) {
                run.hole = true;
            } else if (last.startsWith("done ")) {
                run.lastDone = last.mid(5).toInt();
            } else if (last.startsWith("failed ")) {
                run.failedSaves = true;
            } else if (last.startsWith("start ")) {
                ++starts;
            }
        }
        if (mode == "check" || !started)
            continue;
        if ((inWrite && starts > writesBefore && last.startsWith("start ")) ||
            (!inWrite && sinceHave.elapsed() >= delayMs)) {
            child.kill();
            run.killedInWrite = last.startsWith("start ");
            break;
        }
    }
    child.waitForFinished(30000);
    // What it said before the kill took it.
    for (const QByteArray &line : child.readAll().split('\n')) {
        run.output += line + '\n';
        if (line.startsWith("crash: done "))
            run.lastDone = line.mid(12).toInt();
    }
    return run;
}

} // namespace

TEST(ProfileCrash, NoConfirmedSaveIsLostToKills)
{
    const int kills = qEnvironmentVariableIsSet("OSTREL_CRASH_KILLS") ? qEnvironmentVariableIntValue("OSTREL_CRASH_KILLS")
                                                                     : 24;
    QTemporaryDir dir;
    QRandomGenerator random(20240515);
    int confirmed = 0;
    int inWrite = 0;
    int withFullDisk = 0;
    for (int round = 0; round <= kills; ++round) {
        const bool last = round == kills;
        const QString mode = last ? "check" : round % 4 == 3 ? "save-disk-full" : "save";
        const ChildRun run = runChild(dir.path(), mode, random);
        SCOPED_TRACE(run.output.right(2000).toStdString());
        ASSERT_GE(run.have, 0) << "round " << round << ": the child did not read its data";
        ASSERT_FALSE(run.hole) << "round " << round;
        ASSERT_GE(run.have, confirmed) << "round " << round << ": a confirmed save was lost";
        confirmed = std::max(confirmed, run.lastDone);
        inWrite += run.killedInWrite ? 1 : 0;
        withFullDisk += run.failedSaves ? 1 : 0;
    }
    std::printf("%d kills, %d of them inside a write, %d with failed saves of a full disk; %d saves confirmed\n", kills,
                inWrite, withFullDisk, confirmed);
    EXPECT_GT(confirmed, 0);
    if (kills >= 8) {
        EXPECT_GT(withFullDisk, 0) << "the full disk was never met";
    }
}
