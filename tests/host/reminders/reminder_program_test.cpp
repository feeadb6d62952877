// Runs the built ostrel-reminders against a stand-in notification server on a private bus.
// The program keeps real time, so the slots here are a few seconds around now.

#include "app/platform/notifications/reminder_schedule.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/recording_program.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_notification_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace ostrel;

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

quint64 inodeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The inodes of what a process watches for changes, from its inotify descriptors' records.
QList<quint64> watchedInodes(qint64 pid)
{
    QList<quint64> inodes;
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(folder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(folder + u'/' + fd);
        if (::readlink(link.constData(), target, sizeof(target) - 1) <= 0 || QByteArray(target) != "anon_inode:inotify")
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        static const QRegularExpression inode(QStringLiteral("^inotify wd:\\S+ ino:([0-9a-f]+) "));
        for (const QByteArray &line : info.readAll().split('\n')) {
            if (const QRegularExpressionMatch match = inode.match(QString::fromLatin1(line)); match.hasMatch())
                inodes.append(match.captured(1).toULongLong(nullptr, 16));
        }
    }
    return inodes;
}

ReminderSlot slot(int id, qint64 atMs)
{
    return {atMs, id, "Slot " + QString::number(id), "Verse text", "web|psa|23|" + QString::number(id)};
}

struct ReminderProgram : ::testing::Test {
    test::PrivateSessionBus bus;
    QTemporaryDir dir;
    std::unique_ptr<test::StandInNotificationServer> server;
    QProcess program;
    QString scheduleFile;
    // Stands in for Ostrel.
    test::RecordingProgram ostrel{dir.filePath("bin/ostrel"), dir.filePath("launched.txt")};

    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
        server = std::make_unique<test::StandInNotificationServer>(bus.connect("server"));
        ASSERT_TRUE(server->isRegistered());
        scheduleFile = dir.filePath("data/reminders.json");
    }

    void TearDown() override { stop(); }

    void write(QList<ReminderSlot> reminders, const QString &socket = {})
    {
        writeReminderSchedule(scheduleFile, ReminderSchedule{socket, std::move(reminders)});
    }

    void start()
    {
        program.setProcessEnvironment(bus.environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(OSTREL_REMINDERS_PATH, {"--schedule", scheduleFile, "--launch", ostrel.path()});
        ASSERT_TRUE(program.waitForStarted(5000));
    }

    void stop()
    {
        if (program.state() == QProcess::NotRunning)
            return;
        program.terminate();
        if (!program.waitForFinished(3000))
            program.kill();
        program.waitForFinished(3000);
    }

    QStringList shownTitles() const
    {
        QStringList out;
        for (const auto &shown : server->shown())
            out.append(shown.summary);
        return out;
    }
};

} // namespace

TEST_F(ReminderProgram, ShowsDueAndComingSlotsOnceAndDropsOldOnes)
{
    const qint64 now = nowMs();
    write({slot(4102, now + 1500), slot(4100, now - 3600 * 1000), slot(4101, now - 3000)});
    start();
    ASSERT_TRUE(test::waitUntil([&] { return server->shown().size() >= 2; }));
    test::drainEvents(500);
    EXPECT_EQ(shownTitles(), (QStringList{"Slot 4101", "Slot 4102"}));
    EXPECT_EQ(server->shown().first().body, "Verse text");

    // Started again (a new login): what was shown stays shown; a new slot still comes.
    stop();
    write({slot(4102, now + 1500), slot(4101, now - 3000), slot(4103, nowMs() + 500)});
    start();
    ASSERT_TRUE(test::waitUntil([&] { return server->shown().size() >= 3; }));
    test::drainEvents(500);
    EXPECT_EQ(shownTitles(), (QStringList{"Slot 4101", "Slot 4102", "Slot 4103"}));
}

TEST_F(ReminderProgram, AClickGoesToTheRunningAppOrStartsIt)
{
    QLocalServer app;
    const QString socket = dir.filePath("app.sock");
    ASSERT_TRUE(app.listen(socket));
    write({slot(4100, nowMs() - 1000)}, socket);
    start();
    ASSERT_TRUE(test::waitUntil([&] { return server->shown().size() == 1; }));
    // The program notes a slot as shown once the service has answered with its id; a click
    // before that would be one the program cannot know yet.
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(scheduleFile + ".shown"); }));

    server->click(server->shown().first().id);
    ASSERT_TRUE(test::waitUntil([&] { return app.hasPendingConnections(); }));
    QLocalSocket *connection = app.nextPendingConnection();
    ASSERT_TRUE(test::waitUntil([&] { return connection->canReadLine(); }));
    EXPECT_EQ(connection->readLine(), "web|psa|23|4100\n");

    // No app answers at the socket: the click starts Ostrel with the payload.
    app.close();
    server->click(server->shown().first().id);
    ASSERT_TRUE(test::waitUntil([&] { return !ostrel.starts().isEmpty(); }));
    EXPECT_EQ(ostrel.starts(), QStringList{"--notification-payload=web|psa|23|4100"});
}

TEST_F(ReminderProgram, WatchesOnlyItsScheduleFileAndFollowsEachNewOne)
{
    // The app's preferences share the folder; their writes are none of the program's business.
    const qint64 later = nowMs() + 3600 * 1000;
    write({slot(4100, later)});
    start();
    ASSERT_TRUE(test::waitUntil([&] { return watchedInodes(program.processId()) == QList{inodeOf(scheduleFile)}; }))
        << "watched: " << watchedInodes(program.processId()).size();

    // The app replaces the file (a new one each time): a reminder due soon in it shows at once.
    for (int id : {4101, 4102}) {
        write({slot(4100, later), slot(id, nowMs() + 300)});
        ASSERT_TRUE(test::waitUntil([&] { return server->shown().size() == id - 4100; })) << id;
        EXPECT_TRUE(test::waitUntil([&] { return watchedInodes(program.processId()) == QList{inodeOf(scheduleFile)}; }));
    }
    EXPECT_EQ(shownTitles(), (QStringList{"Slot 4101", "Slot 4102"}));
}

TEST_F(ReminderProgram, EndsAtOnceWithNothingToShow)
{
    const QList<std::pair<const char *, bool>> cases{{"no schedule", false}, {"only past slots", true}};
    for (const auto &[name, withFile] : cases) {
        if (withFile)
            write({slot(4100, nowMs() - 3600 * 1000)});
        start();
        EXPECT_TRUE(program.waitForFinished(5000)) << name;
        EXPECT_EQ(program.exitCode(), 0) << name;
    }
    EXPECT_TRUE(server->shown().isEmpty());
}
