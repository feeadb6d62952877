/*
 * Tests VerseNotifications, which reads the saved reminder preferences, picks a verse for each
 * slot and hands each one to a notification scheduler. Most tests use a fake scheduler that
 * records its calls and scheduled entries. The Reminders fixture gives each instance it makes a
 * fixed clock, an in-memory Psalms asset set with a bsb bundle, a verse open bus and a device-zone
 * callback. Tests drive reschedule, prepare and requestPermission through runTask, then check the
 * scheduled ids, times and payloads, the fake's call log and the captured log lines.
 */
#include "app/core/async.h"
#include "app/core/build_settings.h"
#include "tests/support/memory_asset_source.h"
#include "app/platform/notifications/desktop_notification_scheduler.h"
#include "app/platform/notifications/reminder_schedule.h"
#include "app/platform/preferences_store.h"
#include "app/services/reminders/daily_verse_picker.h"
#include "app/services/reminders/verse_notification_prefs.h"
#include "app/services/reminders/verse_notifications.h"
#include "app/services/reminders/verse_open_bus.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/scripted_random.h"
#include "tests/support/fake_notification_scheduler.h"
#include "tests/support/log_capture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/recording_program.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_notification_server.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ostrel;
using ostrel::test::FakeNotificationScheduler;
using ostrel::test::runTask;

namespace {

// Gives no verse on the listed calls and a numbered verse on the others.
class ScriptedPicker : public DailyVersePicker {
public:
    explicit ScriptedPicker(QList<int> misses) : m_misses(std::move(misses)) {}
    QCoro::Task<std::optional<DailyVerse>> pick(RandomSource &, QString translation) override
    {
        // The call index is taken before the suspension, so overlapping calls still get indexes in
        // the order they were made.
        const int call = m_calls++;
        co_await nextTurn();
        if (m_misses.contains(call))
            co_return std::nullopt;
        // Verse numbers count from one, so call 0 gives verse "1" and call 4 gives verse "5".
        co_return DailyVerse{translation, "psa", "Psalms", 23, QString::number(call + 1), "verse text"};
    }

private:
    QList<int> m_misses;
    int m_calls = 0;
};

// Members are built in declaration order, so the assets exist before the picker that points to
// them. The notifications member is destroyed first, before the bus and picker it was given.
struct Reminders : ::testing::Test {
    test::ManualClock clock;
    QTemporaryDir dir;
    MemoryAssetSource assets;
    DailyVersePicker picker{&assets};
    VerseOpenBus bus;
    std::shared_ptr<FakeNotificationScheduler> service = std::make_shared<FakeNotificationScheduler>();
    QString deviceZone = "America/New_York";
    std::unique_ptr<VerseNotifications> notifications;

    void SetUp() override
    {
        // This is half past noon New York time, and the first usual reminder the tests expect
        // falls at 19:30 the same day.
        clock.setNow(Timestamp::parse("2024-05-01T12:30:00.5-04:00"));
        // The base Psalms chapter and the bsb bundle hold different text for 1:1, so a
        // notification body shows which source it came from.
        assets.put("assets/bible/index.json", R"({"books": [{"id": "psa", "shortName": "Psalms"}]})");
        assets.put("assets/bible/psa/1.json", R"({"number": 1, "verses": [
            {"number": "1", "segments": [{"type": "text", "text": "Blessed <is> the man"}]}]})");
        test::putBundle(assets, "bsb", R"({"chapters": {"PSA_1": {"1": "Blessed & happy"}}})",
                        R"({"books": {"PSA": ["Psalms"]}})");
        notifications = make(&picker);
    }

    std::unique_ptr<VerseNotifications> make(DailyVersePicker *p,
                                             std::shared_ptr<NotificationScheduler> scheduler = nullptr)
    {
        // A null scheduler argument means the fixture's fake. The zone callback throws while
        // deviceZone is empty, which the UTC test relies on.
        return std::make_unique<VerseNotifications>(VerseNotifications::Dependencies{
            scheduler ? scheduler : service, dir.path(), p, &bus,
            [] { return std::make_unique<test::ScriptedRandom>(QList<int>{0}); },
            [this] {
                if (deviceZone.isEmpty())
                    throw std::runtime_error("no zone service");
                return deviceZone;
            }});
    }

    void save(const VerseNotificationPrefs &prefs) { runTask(saveVersePrefs(prefs, dir.path())); }
    QList<int> ids() const { return service->scheduled.keys(); }
};

// Turns slot indexes into notification ids counted from kFirstId. The without list holds slot
// indexes, not ids, so idRange(21, {1, 5}) gives 19 ids, leaving out kFirstId + 1 and kFirstId +
// 5.
QList<int> idRange(int count, QList<int> without = {})
{
    QList<int> out;
    for (int i = 0; i < count; ++i) {
        if (!without.contains(i))
            out.append(VerseNotifications::kFirstId + i);
    }
    return out;
}

} // namespace

TEST_F(Reminders, AWeekOfVersesWithIdsInTimeOrder)
{
    runTask(notifications->reschedule(UiLanguage::en));
    // The 21 slots are a week at three usual times a day.
    ASSERT_EQ(ids(), idRange(21));
    QDateTime previous;
    for (const ScheduledNotification &n : service->scheduled) {
        EXPECT_TRUE(previous.isNull() || previous <= n.at);
        previous = n.at;
    }
    const ScheduledNotification &first = service->scheduled.first();
    EXPECT_EQ(first.at.toTimeZone(QTimeZone("America/New_York")).toString("yyyy-MM-dd HH:mm"), "2024-05-01 19:30");
    EXPECT_EQ(first.title, "Psalms 1:1");
    // The body comes from the bsb bundle, not from the base chapter text, and the ampersand is
    // kept as it is.
    EXPECT_EQ(first.body, "Blessed & happy");
    // A payload is the translation, book id, chapter and verse joined by bars.
    EXPECT_EQ(first.payload, "bsb|psa|1|1");
    EXPECT_EQ(service->settings.appName, QString::fromUtf8(build::notificationAppName));
}

TEST_F(Reminders, EachRescheduleWritesTheWeekOnce)
{
    test::PrivateSessionBus sessionBus;
    ASSERT_TRUE(sessionBus.isRunning()) << "dbus-daemon did not start";
    test::StandInNotificationServer server(sessionBus.connect("server"));
    test::RecordingProgram reminderProgram(dir.filePath("bin/ostrel-reminders"), dir.filePath("started.txt"));
    DesktopNotificationScheduler::Options options;
    options.scheduleFile = dir.filePath("reminders.json");
    options.autostartFolder = dir.filePath("autostart");
    options.reminderProgram = reminderProgram.path();
    options.appProgram = "/opt/ostrel/ostrel";
    options.socketPath = dir.filePath("run/reminders");
    options.arguments = QStringList{"ostrel"};
    options.bus = sessionBus.connect("app");
    const auto desktop = std::make_shared<DesktopNotificationScheduler>(options);
    const std::unique_ptr<VerseNotifications> reminders = make(&picker, desktop);

    runTask(reminders->reschedule(UiLanguage::en));
    EXPECT_EQ(readReminderSchedule(options.scheduleFile)->reminders.size(), 21);
    EXPECT_EQ(desktop->writeCount(), 2); // the schedule and the autostart entry
    runTask(reminders->reschedule(UiLanguage::en));
    EXPECT_EQ(desktop->writeCount(), 3); // the schedule; the entry is as it was
    // The reminder program is started once across both runs.
    EXPECT_TRUE(test::waitUntil([&] { return reminderProgram.starts().size() == 1; }));
}

TEST_F(Reminders, LanguageChoosesTheZoneOfUsualTimesAndTheTranslation)
{
    struct Case {
        UiLanguage language;
        bool custom;
        QString zone;
        QString payload;
    };
    // Korean with usual times follows Seoul, but Korean with custom times keeps the device zone.
    // Norvan uses the build's home zone and the hlv translation.
    const QList<Case> cases{
        {UiLanguage::en, false, "America/New_York", "bsb|psa|1|1"},
        {UiLanguage::ko, false, "Asia/Seoul", "bsb|psa|1|1"},
        {UiLanguage::ko, true, "America/New_York", "bsb|psa|1|1"},
        {UiLanguage::nw, false, QString::fromUtf8(build::homeTimeZone), "hlv|psa|1|1"},
    };
    for (const Case &c : cases) {
        // A single custom time of 8:15 gives seven slots, one a day. Usual times give 21 slots,
        // each at half past the hour.
        save(VerseNotificationPrefs{true, c.custom, {{8, 15}}, true});
        runTask(notifications->reschedule(c.language));
        ASSERT_EQ(ids(), idRange(c.custom ? 7 : 21)) << int(c.language);
        const QTimeZone zone(c.zone.toUtf8());
        for (const ScheduledNotification &n : service->scheduled) {
            EXPECT_EQ(n.at.timeZone(), zone) << int(c.language);
            const QTime wallTime = n.at.toTimeZone(zone).time();
            EXPECT_TRUE(c.custom ? wallTime == QTime(8, 15) : wallTime.minute() == 30) << int(c.language);
            EXPECT_EQ(n.payload, c.payload) << int(c.language);
        }
    }
}

TEST_F(Reminders, EnglishVersesComeFromAShippedTextWhenTheUsualOneIsMissing)
{
    MemoryAssetSource webOnly;
    test::putBundle(webOnly, "web", "{}");
    DailyVersePicker webPicker(&webOnly);
    // With only a web bundle shipped, English falls back to web. Korean keeps bsb, and Norvan gets
    // hlv with either picker.
    EXPECT_EQ(make(&webPicker)->verseTranslation(UiLanguage::en), "web");
    EXPECT_EQ(notifications->verseTranslation(UiLanguage::ko), "bsb");
    EXPECT_EQ(make(&webPicker)->verseTranslation(UiLanguage::nw), "hlv");
}

TEST_F(Reminders, AnUnreadableDeviceZoneMeansUtc)
{
    deviceZone.clear();
    test::LogCapture log;
    runTask(notifications->reschedule(UiLanguage::en));
    // The callback's exception text is logged, and the run schedules in UTC instead of failing.
    EXPECT_TRUE(log.contains("Device time zone unavailable: no zone service"));
    EXPECT_EQ(service->scheduled.first().at.timeZone(), QTimeZone::utc());
}

TEST_F(Reminders, ASlotWithoutAVerseLeavesItsIdUnused)
{
    ScriptedPicker scripted({1, 5});
    runTask(make(&scripted)->reschedule(UiLanguage::en));
    // Slots without a verse are skipped but keep their ids, so later slots do not shift down.
    EXPECT_EQ(ids(), idRange(21, {1, 5}));
}

TEST_F(Reminders, AFailedScheduleEndsTheRunAndKeepsTheEarlierSlots)
{
    // The fourth schedule call (index 3, counted from zero) fails, so three ids remain and the run
    // stops there.
    service->failScheduleAt = 3;
    test::LogCapture log;
    runTask(notifications->reschedule(UiLanguage::en));
    EXPECT_EQ(ids(), idRange(3));
    EXPECT_EQ(service->calls.count(), 1 + 1 + 4); // initialize, cancel, four schedules
    EXPECT_TRUE(log.contains("Verse notification was not scheduled: the service is full"));
}

TEST_F(Reminders, AFailedCancelIsLoggedAndSchedulingGoesOn)
{
    service->failCancel = true;
    test::LogCapture log;
    runTask(notifications->reschedule(UiLanguage::en));
    EXPECT_TRUE(log.contains("Notification cancel skipped: cancel refused"));
    EXPECT_EQ(ids(), idRange(21));
}

TEST_F(Reminders, TurnedOffOnlyCancels)
{
    runTask(notifications->reschedule(UiLanguage::en));
    save(VerseNotificationPrefs{false, false, {}, true});
    service->calls.clear();
    // Calls are cleared after the first run, so only the second run's calls are seen, and it does
    // not initialize again.
    runTask(notifications->reschedule(UiLanguage::en));
    EXPECT_EQ(service->calls, QStringList{"cancel"});
    EXPECT_TRUE(service->scheduled.isEmpty());
}

TEST_F(Reminders, AServiceThatRefusesChangesNothingAndIsAskedAgain)
{
    service->initAnswer = false;
    test::LogCapture log;
    runTask(notifications->reschedule(UiLanguage::en));
    // A refused initialize stops the run before any cancel or schedule call.
    EXPECT_EQ(service->calls, QStringList{"initialize"});
    EXPECT_FALSE(notifications->isInitialized());
    EXPECT_FALSE(runTask(notifications->requestPermission()));
    EXPECT_TRUE(log.contains("Notifications unavailable: "));

    save(VerseNotificationPrefs{false, false, {}, true});
    runTask(notifications->reschedule(UiLanguage::en)); // turned off: still nothing to cancel with
    EXPECT_EQ(service->calls.count("cancel"), 0);

    service->initAnswer = true;
    EXPECT_TRUE(runTask(notifications->prepare()));
    EXPECT_TRUE(runTask(notifications->prepare()));
    // Both prepares succeed once the service accepts, and the count includes the earlier refused
    // attempts.
    EXPECT_EQ(service->initializeCount(), 4);
}

TEST_F(Reminders, AServiceThatFailsIsLoggedAndAskedAgain)
{
    service->initError = "no session bus";
    test::LogCapture log;
    // An initialize error is logged with its message but not remembered, so the next request asks
    // again and succeeds.
    EXPECT_FALSE(runTask(notifications->requestPermission()));
    EXPECT_TRUE(log.contains("Notifications unavailable: no session bus"));
    service->initError.clear();
    EXPECT_TRUE(runTask(notifications->requestPermission()));
}

TEST_F(Reminders, TapsAndTheLaunchingNotificationOpenTheirVerse)
{
    service->launch = "kjv|jhn|3|16";
    save(VerseNotificationPrefs{false, false, {}, false}); // opened even with reminders off
    runTask(notifications->reschedule(UiLanguage::en));
    // The launch payload is read even with reminders off. A verse opened from a payload uses its
    // book id as the book name and has empty text.
    EXPECT_EQ(bus.pending(), (DailyVerse{"kjv", "jhn", "jhn", 3, "16", ""}));

    bus.clear();
    service->tap("not a payload");
    // A tap whose text is not a payload publishes nothing.
    EXPECT_EQ(bus.pending(), std::nullopt);
    service->tap("web|rom|8|28");
    EXPECT_EQ(bus.pending(), (DailyVerse{"web", "rom", "rom", 8, "28", ""}));
}

TEST_F(Reminders, OverlappingPreparationsShareOne)
{
    service->launch = "kjv|jhn|3|16";
    QSignalSpy opened(&bus, &VerseOpenBus::changed);
    // Both calls start before either is awaited, so they share one preparation: one initialize and
    // one published launch verse.
    auto first = notifications->prepare();
    auto second = notifications->requestPermission();
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_EQ(service->initializeCount(), 1);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(Reminders, ANewerRescheduleReplacesAnOlderOneStillRunning)
{
    // Each schedule call takes 20 ms, so the older run is still going when the newer one starts.
    service->scheduleDelayMs = 20;
    auto older = notifications->reschedule(UiLanguage::en);
    while (service->scheduled.size() < 8)
        test::drainEvents(1);
    // The settings change while the older run is half-way, with slot 8 on its way to the
    // service: one time instead of three, so the newer run uses fewer ids.
    save(VerseNotificationPrefs{true, true, {{8, 0}}, true});
    runTask(notifications->reschedule(UiLanguage::nw));
    runTask(std::move(older));

    // Only the newer run's seven hlv slots remain.
    EXPECT_EQ(ids(), idRange(7));
    for (const ScheduledNotification &n : service->scheduled)
        EXPECT_TRUE(n.payload.startsWith("hlv|")) << n.payload.toStdString();
    const qsizetype lastCancel = service->calls.lastIndexOf("cancel");
    EXPECT_EQ(service->calls.size() - lastCancel - 1, 7); // nothing of the older run after it
}
