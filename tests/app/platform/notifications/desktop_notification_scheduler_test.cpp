#include "app/platform/notifications/autostart_entry.h"
#include "app/platform/notifications/desktop_notification_scheduler.h"
#include "app/platform/notifications/notification_error.h"
#include "app/platform/notifications/reminder_schedule.h"
#include "tests/support/file_bytes.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/recording_program.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_notification_server.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

// Returns only the permission bits, or 0 when stat fails, so a missing file cannot pass a check
// for 0600.
unsigned modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Title and payload carry the id so stored slots can be told apart; at is ISO 8601 and may carry a
// UTC offset.
ScheduledNotification notification(int id, const QString &at, const QString &payload)
{
    return {id, "Psalms 23:" + QString::number(id), "The Lord", payload, QDateTime::fromString(at, Qt::ISODate)};
}

// Each test gets its own bus and temporary folder, and SetUp points every path in options into
// that folder.
struct Scheduler : ::testing::Test {
    test::PrivateSessionBus bus;
    QTemporaryDir dir;
    // Stands in for the reminder program.
    test::RecordingProgram reminders{dir.filePath("bin/ostrel-reminders"), dir.filePath("started.txt")};
    DesktopNotificationScheduler::Options options;

    void SetUp() override
    {
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start";
        options.scheduleFile = dir.filePath("data/reminders.json");
        options.autostartFolder = dir.filePath("config/autostart");
        options.reminderProgram = reminders.path();
        options.appProgram = "/opt/ostrel/ostrel";
        options.socketPath = dir.filePath("run/ostrel.reminders");
        // These arguments stand for the app launched from a notification; launchPayload is
        // expected to return the text after --notification-payload=.
        options.arguments = QStringList{"ostrel", "--notification-payload=kjv|jhn|3|16"};
        options.bus = bus.connect("app");
    }

    QStringList starts() const { return reminders.starts(); }
};

} // namespace

TEST_F(Scheduler, IsReadyOnlyWithANotificationServiceOnTheBus)
{
    DesktopNotificationScheduler withoutService(options);
    // With no notification service on the bus, initialize returns false rather than throwing.
    EXPECT_FALSE(runTask(withoutService.initialize({"Ostrel", "Ostrel.Ostrel", ""}, {})));

    test::StandInNotificationServer server(bus.connect("server"));
    DesktopNotificationScheduler scheduler(options);
    EXPECT_TRUE(runTask(scheduler.initialize({"Ostrel", "Ostrel.Ostrel", ""}, {})));
    EXPECT_EQ(runTask(scheduler.launchPayload()), "kjv|jhn|3|16");

    options.arguments = QStringList{"ostrel"};
    // Without the payload argument there is nothing to hand over, so launchPayload is empty.
    EXPECT_EQ(runTask(DesktopNotificationScheduler(options).launchPayload()), std::nullopt);
}

TEST_F(Scheduler, WritesTheWeekForTheReminderProgramAndStartsIt)
{
    test::StandInNotificationServer server(bus.connect("server"));
    DesktopNotificationScheduler scheduler(options);
    ASSERT_TRUE(runTask(scheduler.initialize({"Ostrel", "Ostrel.Ostrel", ""}, {})));

    runTask(scheduler.cancelAll());
    runTask(scheduler.schedule(notification(4100, "2024-05-01T19:30:00-04:00", "web|psa|23|4100")));
    runTask(scheduler.schedule(notification(4101, "2024-05-02T07:30:00-04:00", "web|psa|23|4101")));
    // Scheduling an id again replaces its slot, so two remain; the new 4100 is stored after 4101,
    // not in its old place.
    runTask(scheduler.schedule(notification(4100, "2024-05-01T19:30:00-04:00", "web|psa|23|1"))); // replaces

    const std::optional<ReminderSchedule> stored = readReminderSchedule(options.scheduleFile);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->socketPath, options.socketPath);
    ASSERT_EQ(stored->reminders.size(), 2);
    EXPECT_EQ(stored->reminders[0].id, 4101);
    // The stored time is UTC milliseconds: 19:30 at -04:00 is 23:30Z.
    EXPECT_EQ(stored->reminders[1],
              (ReminderSlot{QDateTime::fromString("2024-05-01T23:30:00Z", Qt::ISODate).toMSecsSinceEpoch(), 4100,
                            "Psalms 23:4100", "The Lord", "web|psa|23|1"}));

    const QByteArray entry = test::readFileBytes(scheduler.autostartEntryPath());
    EXPECT_TRUE(entry.contains("Exec=" + desktopExecLine(scheduler.reminderCommand()).toUtf8() + "\n"));
    EXPECT_TRUE(entry.contains("Name=Ostrel reminders\n"));
    ASSERT_TRUE(test::waitUntil([&] { return starts().size() == 1; }));
    // The recording program logs its arguments as one line: the schedule file and the app program
    // to launch.
    EXPECT_EQ(starts().first(), "--schedule " + options.scheduleFile + " --launch /opt/ostrel/ostrel");
    EXPECT_EQ(scheduler.programStarts(), 1);

    // Turned off: an empty schedule and no entry; turned on again: the program starts again.
    runTask(scheduler.cancelAll());
    EXPECT_TRUE(readReminderSchedule(options.scheduleFile)->reminders.isEmpty());
    EXPECT_FALSE(QFile::exists(scheduler.autostartEntryPath()));
    runTask(scheduler.schedule(notification(4100, "2024-05-01T19:30:00-04:00", "web|psa|23|1")));
    EXPECT_TRUE(test::waitUntil([&] { return starts().size() == 2; }));
    EXPECT_EQ(scheduler.programStarts(), 2);

    // A reminder program already running (it holds the lock) is not started twice: the start
    // is decided before the schedule call ends, so its count tells without waiting.
    QLockFile running(reminderLockPath(options.scheduleFile));
    // tryLock(0) returns at once, so the test holds the same lock a running reminder program
    // would.
    ASSERT_TRUE(running.tryLock(0));
    runTask(scheduler.cancelAll());
    runTask(scheduler.schedule(notification(4100, "2024-05-01T19:30:00-04:00", "web|psa|23|1")));
    EXPECT_EQ(scheduler.programStarts(), 2);
    // Once it has ended, the next week starts one again; the starts so far are all there were.
    running.unlock();
    runTask(scheduler.cancelAll());
    runTask(scheduler.schedule(notification(4100, "2024-05-01T19:30:00-04:00", "web|psa|23|1")));
    EXPECT_EQ(scheduler.programStarts(), 3);
    EXPECT_TRUE(test::waitUntil([&] { return starts().size() == 3; }));
}

TEST_F(Scheduler, AReplacedWeekIsOneWriteAndOnlyItsOwnerReadsIt)
{
    // A data folder others could enter, as older versions left it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data")));
    // A folder left at 0755 is tightened by the scheduler to 0700, with the schedule file at 0600.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("data")).constData(), 0755), 0);
    test::StandInNotificationServer server(bus.connect("server"));
    DesktopNotificationScheduler scheduler(options);
    ASSERT_TRUE(runTask(scheduler.initialize({"Ostrel", "Ostrel.Ostrel", ""}, {})));
    QList<ScheduledNotification> week;
    for (int i = 0; i < 21; ++i)
        week.append(notification(4100 + i, "2024-05-01T19:30:00-04:00", "web|psa|23|" + QString::number(i)));

    const ReplaceOutcome outcome = runTask(scheduler.replaceAll(week));
    EXPECT_EQ(outcome.scheduled, 21);
    EXPECT_TRUE(outcome.cancelError.isEmpty() && outcome.scheduleError.isEmpty());
    // A week of 21 reminders costs two writes in all, not one for each reminder.
    EXPECT_EQ(scheduler.writeCount(), 2); // the schedule file and the autostart entry
    EXPECT_EQ(readReminderSchedule(options.scheduleFile)->reminders.size(), 21);
    EXPECT_TRUE(QFile::exists(scheduler.autostartEntryPath()));
    ASSERT_TRUE(test::waitUntil([&] { return starts().size() == 1; }));

    EXPECT_EQ(modeOf(options.scheduleFile), 0600);
    EXPECT_EQ(modeOf(dir.filePath("data")), 0700);

    // The same week again: the entry stands as it is. An empty week: the entry goes.
    runTask(scheduler.replaceAll(week));
    // Repeating the week adds one write, the schedule file, since the entry already matches; the
    // empty week also adds just one while the entry is removed.
    EXPECT_EQ(scheduler.writeCount(), 3);
    EXPECT_EQ(runTask(scheduler.replaceAll({})).scheduled, 0);
    EXPECT_EQ(scheduler.writeCount(), 4);
    EXPECT_TRUE(readReminderSchedule(options.scheduleFile)->reminders.isEmpty());
    EXPECT_FALSE(QFile::exists(scheduler.autostartEntryPath()));
}

TEST_F(Scheduler, WithoutTheReminderProgramNothingIsScheduled)
{
    // The program path does not exist, so schedule throws before any schedule file is written,
    // even without initialize.
    options.reminderProgram = dir.filePath("bin/missing");
    DesktopNotificationScheduler scheduler(options);
    EXPECT_THROW(runTask(scheduler.schedule(notification(4100, "2024-05-01T19:30:00Z", "web|psa|23|1"))),
                 NotificationError);
    EXPECT_FALSE(QFile::exists(options.scheduleFile));
}

TEST_F(Scheduler, ATapHandedOverTheSocketReachesTheApp)
{
    test::StandInNotificationServer server(bus.connect("server"));
    DesktopNotificationScheduler scheduler(options);
    QStringList taps;
    ASSERT_TRUE(runTask(scheduler.initialize({"Ostrel", "Ostrel.Ostrel", ""},
                                             [&taps](const QString &payload) { taps.append(payload); })));

    // The middle message is longer than kMaxPayloadBytes and has no newline, so it yields no tap;
    // the others arrive without their newline.
    const QList<QByteArray> messages{"web|psa|23|1\n", QByteArray(kMaxPayloadBytes + 10, 'x'), "kjv|jhn|3|16\n"};
    for (const QByteArray &message : messages) {
        QLocalSocket socket;
        socket.connectToServer(options.socketPath);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(message);
        socket.flush();
        // Events are run before the socket is destroyed at the end of the iteration, so the
        // listener reads each message in turn.
        test::drainEvents(50);
    }
    EXPECT_TRUE(test::waitUntil([&] { return taps.size() == 2; }));
    EXPECT_EQ(taps, (QStringList{"web|psa|23|1", "kjv|jhn|3|16"}));
}

TEST(AutostartEntry, ExecLineKeepsEveryArgumentLiteral)
{
    const QList<std::pair<QStringList, QString>> cases{
        {{"/usr/bin/ostrel-reminders", "--schedule"}, R"("/usr/bin/ostrel-reminders" "--schedule")"},
        {{"/home/a b/it's"}, R"("/home/a b/it's")"},
        {{"/x/$HOME/`id`"}, R"("/x/\\$HOME/\\`id\\`")"},
        {{"C:\\dir", "say \"hi\""}, R"("C:\\\\dir" "say \\"hi\\"")"},
        {{"100%"}, R"("100%%")"},
    };
    for (const auto &[command, line] : cases)
        EXPECT_EQ(desktopExecLine(command), line) << command.join(' ').toStdString();
    // A newline cannot be kept inside an Exec line, so it throws.
    EXPECT_THROW(desktopExecLine({"/tmp/a\nb"}), NotificationError);
}
