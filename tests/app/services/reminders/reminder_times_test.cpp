/*
 * Tests reminder timing: parsing and storing hour:minute times, notification preferences with
 * their usual times and their persistence, the week of upcoming reminder instants in a zone, and
 * which zone reminders follow. The upcomingSlots cases use real zone data to check that wall times
 * hold across daylight-saving changes, skipped and repeated clock times, and a zone that skipped a
 * whole calendar day. Preference tests write to a temporary directory and read back through both
 * loadVersePrefs and PreferencesStore.
 */
#include "app/core/build_settings.h"
#include "app/platform/preferences_store.h"
#include "app/services/reminders/day_time.h"
#include "app/services/reminders/reminder_zone.h"
#include "app/services/reminders/upcoming_slots.h"
#include "app/services/reminders/verse_notification_prefs.h"
#include "tests/support/run_task.h"

#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ostrel;
using ostrel::test::runTask;

namespace {

// Formats in whatever zone the value carries, so callers convert to the reminder zone first;
// seconds are dropped.
QString wall(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace

// Valid text is exactly two numeric parts with hours 0–23 and minutes 0–59, with or without zero
// padding; toStoredText writes no padding, so 19:05 becomes "19:5".
TEST(DayTime, ParsesHourAndMinuteWithinTheDay)
{
    const QList<std::pair<QString, std::optional<DayTime>>> cases{
        {"7:30", DayTime{7, 30}}, {"8:5", DayTime{8, 5}}, {"08:05", DayTime{8, 5}}, {"0:0", DayTime{0, 0}},
        {"23:59", DayTime{23, 59}}, {"24:00", std::nullopt}, {"7:60", std::nullopt}, {"-1:30", std::nullopt},
        {"7", std::nullopt}, {"7:30:1", std::nullopt}, {"a:b", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(DayTime::parse(text), expected) << text.toStdString();
    EXPECT_EQ((DayTime{19, 5}).toStoredText(), "19:5");
    EXPECT_EQ((DayTime{0, 0}).toStoredText(), "0:0");
}

// customTimes is off by default, so activeTimes ignores the stored list, invalid 25:00 included,
// and gives the usual three. copyWith turns on only customTimes.
TEST(VerseNotificationPrefs, ActiveTimesAreTheUsualOnesUnlessCustom)
{
    const QList<DayTime> usual{{7, 30}, {12, 30}, {19, 30}};
    VerseNotificationPrefs prefs;
    prefs.times = {{8, 0}, {25, 0}, {8, 0}};
    EXPECT_EQ(prefs.activeTimes(), usual);
    const QList<DayTime> custom{{8, 0}, {8, 0}}; // the invalid one dropped, the duplicate kept
    EXPECT_EQ(prefs.copyWith({.customTimes = true}).activeTimes(), custom);
}

// An empty directory loads the defaults. A stored list keeps only the entries that parse, and a
// stored empty list falls back to the usual times.
TEST(VerseNotificationPrefs, LoadsDefaultsAndDropsTimesThatDoNotParse)
{
    QTemporaryDir dir;
    const VerseNotificationPrefs defaults = runTask(loadVersePrefs(dir.path()));
    EXPECT_EQ(defaults, (VerseNotificationPrefs{true, false, VerseNotificationPrefs::usualTimes(), false}));

    auto store = runTask(PreferencesStore::open(dir.path()));
    runTask(store->setStringList(VerseNotificationPrefs::kTimesKey, {"8:5", "25:00", "x", "7:30:1"}));
    EXPECT_EQ(runTask(loadVersePrefs(dir.path())).times, (QList<DayTime>{{8, 5}}));

    // Custom times saved as an empty list load as the usual three.
    runTask(store->setStringList(VerseNotificationPrefs::kTimesKey, {}));
    EXPECT_EQ(runTask(loadVersePrefs(dir.path())).times, VerseNotificationPrefs::usualTimes());
}

// Times are written as unpadded text in their given order with duplicates kept, and the whole
// struct survives a save and load.
TEST(VerseNotificationPrefs, SavesEveryKeyAndReadsItBack)
{
    QTemporaryDir dir;
    const VerseNotificationPrefs prefs{false, true, {{8, 5}, {0, 0}, {8, 5}}, true};
    runTask(saveVersePrefs(prefs, dir.path()));
    auto store = runTask(PreferencesStore::open(dir.path()));
    EXPECT_EQ(store->getStringList(VerseNotificationPrefs::kTimesKey), (QStringList{"8:5", "0:0", "8:5"}));
    EXPECT_EQ(store->getBool(VerseNotificationPrefs::kEnabledKey), false);
    EXPECT_EQ(runTask(loadVersePrefs(dir.path())), prefs);
}

// Each time yields one slot per day for a week, so three times give 21 and two give 14. A slot
// half a second before now is excluded, making tomorrow's 12:30 the last of the first-day slots. A
// skipped clock time moves forward an hour on that day only, and a repeated clock time takes its
// earlier instant.
TEST(UpcomingSlots, AWeekOfEachTimeFromTheNextOccurrence)
{
    struct Case {
        const char *name;
        const char *zone;
        const char *now; // with the zone's offset
        QList<DayTime> times;
        int count;
        QStringList firstWallTimes;
    };
    const QList<Case> cases{
        {"the slot at now is not upcoming", "Europe/Berlin", "2024-05-01T12:30:00.5+02:00",
         VerseNotificationPrefs::usualTimes(), 21,
         {"2024-05-01 19:30", "2024-05-02 07:30", "2024-05-02 12:30", "2024-05-02 19:30"}},
        {"the next day rolls over the year", "Asia/Seoul", "2024-12-31T23:50:00+09:00", {{7, 30}}, 7,
         {"2025-01-01 07:30", "2025-01-02 07:30"}},
        // Each day's own wall time: the change to summer time moves no reminder.
        {"daylight saving starts within the week", "America/New_York", "2024-03-08T12:00:00-05:00", {{7, 30}}, 7,
         {"2024-03-09 07:30", "2024-03-10 07:30", "2024-03-11 07:30"}},
        {"a time the clocks skip moves forward on that day only", "America/New_York", "2024-03-09T12:00:00-05:00",
         {{2, 30}}, 7, {"2024-03-10 03:30", "2024-03-11 02:30"}},
        {"a time the clocks show twice takes the first", "America/New_York", "2024-11-02T12:00:00-04:00",
         {{1, 30}}, 7, {"2024-11-03 01:30", "2024-11-04 01:30"}},
        {"the same time twice gives pairs", "UTC", "2024-05-01T09:00:00Z", {{8, 0}, {8, 0}}, 14,
         {"2024-05-02 08:00", "2024-05-02 08:00", "2024-05-03 08:00"}},
        {"times outside the day are skipped", "UTC", "2024-05-01T09:00:00Z", {{24, 0}, {7, 60}}, 0, {}},
    };
    for (const Case &c : cases) {
        const QTimeZone zone(c.zone);
        const QList<QDateTime> instants = upcomingSlots(zone, Timestamp::parse(c.now), c.times);
        ASSERT_EQ(instants.size(), c.count) << c.name;
        for (qsizetype i = 0; i < c.firstWallTimes.size(); ++i)
            EXPECT_EQ(wall(instants[i].toTimeZone(zone)), c.firstWallTimes[i]) << c.name << " slot " << i;
        // The list must be non-decreasing, so equal times give adjacent equal instants.
        for (qsizetype i = 1; i < instants.size(); ++i)
            EXPECT_LE(instants[i - 1], instants[i]) << c.name;
    }
}

// Every slot must show 7:30 local time on consecutive days, and the real gap across the change
// night must be 23 or 25 hours, not a fixed 24.
TEST(UpcomingSlots, EveryDayOfTheWeekKeepsItsWallTimeAcrossAChangeOfOffset)
{
    struct Case {
        const char *zone;
        const char *now;
        int hoursFromTheFirstToTheSecond; // the night between them the clocks change
    };
    const QList<Case> cases{
        {"America/New_York", "2024-03-08T12:00:00-05:00", 23}, // summer time begins on 10 March
        {"Europe/Berlin", "2024-10-25T12:00:00+02:00", 25},    // summer time ends on 27 October
        {"Australia/Sydney", "2024-04-05T12:00:00+11:00", 25}, // the southern autumn, 7 April
    };
    for (const Case &c : cases) {
        const QTimeZone zone(c.zone);
        const QList<QDateTime> instants = upcomingSlots(zone, Timestamp::parse(c.now), {{7, 30}});
        ASSERT_EQ(instants.size(), 7) << c.zone;
        for (qsizetype i = 0; i < instants.size(); ++i) {
            EXPECT_EQ(instants[i].toTimeZone(zone).time(), QTime(7, 30)) << c.zone << " slot " << i;
            EXPECT_EQ(instants[i].toTimeZone(zone).date(), instants[0].toTimeZone(zone).date().addDays(i)) << c.zone;
        }
        // Whole hours between the first two instants, by integer division of milliseconds.
        EXPECT_EQ(instants[0].msecsTo(instants[1]) / (3600 * 1000), c.hoursFromTheFirstToTheSecond) << c.zone;
    }
}

// Samoa went from 29 to 31 December 2011: the skipped day's wall times land on the instants of
// the next day's, and would show those reminders twice. Each instant comes once per time (two
// equal times still give their pairs).
TEST(UpcomingSlots, ADaySkippedByTheZoneGivesNoSecondSlotAtTheSameInstant)
{
    // The test depends on the zone data knowing this zone, so it stops here if not.
    const QTimeZone apia("Pacific/Apia");
    ASSERT_TRUE(apia.isValid());
    struct Case {
        const char *now;
        QList<DayTime> times;
        int count;
    };
    const QList<Case> cases{
        {"2011-12-27T12:00:00-10:00", VerseNotificationPrefs::usualTimes(), 18},
        {"2011-12-29T20:00:00-10:00", {{7, 30}}, 6}, // the first candidate is the skipped day
        {"2011-12-27T12:00:00-10:00", {{8, 0}, {8, 0}}, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now);
        const QList<QDateTime> instants = upcomingSlots(apia, Timestamp::parse(c.now), c.times);
        ASSERT_EQ(instants.size(), c.count);
        QList<QDateTime> distinct = instants;
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        // std::unique drops only adjacent repeats, which works because slots are sorted. For the
        // equal-times case (12), each instant appears exactly twice; otherwise all are distinct.
        // Counts are six per time because the skipped day gives none.
        EXPECT_EQ(distinct.size() * (c.count == 12 ? 2 : 1), instants.size()) << "each instant once per time";
        for (const QDateTime &instant : instants)
            EXPECT_NE(instant.toTimeZone(apia).date(), QDate(2011, 12, 30));
    }
    // The week still runs to its seventh calendar day.
    const QList<QDateTime> week = upcomingSlots(apia, Timestamp::parse("2011-12-29T20:00:00-10:00"), {{7, 30}});
    EXPECT_EQ(wall(week.first().toTimeZone(apia)), "2011-12-31 07:30");
    EXPECT_EQ(wall(week.last().toTimeZone(apia)), "2012-01-05 07:30");
}

// Without custom times, en follows the device, ko uses Seoul and nw the build's home zone; with
// custom times every case shown follows the device.
TEST(ReminderZone, UsualTimesFollowTheLanguageAndCustomTimesTheDevice)
{
    const QString device = "America/New_York";
    const QString home = QString::fromUtf8(build::homeTimeZone);
    const QList<std::tuple<UiLanguage, bool, QString>> cases{
        {UiLanguage::en, false, device}, {UiLanguage::en, true, device},
        {UiLanguage::ko, false, "Asia/Seoul"}, {UiLanguage::ko, true, device},
        {UiLanguage::nw, false, home}, {UiLanguage::nw, true, device},
    };
    for (const auto &[language, custom, zone] : cases)
        EXPECT_EQ(reminderZoneName(language, custom, device), zone) << int(language) << custom;
}

// Empty or unknown names give UTC and known names give that zone; the build's home zone must name
// a zone the system knows.
TEST(ReminderZone, EmptyOrUnknownNamesMeanUtc)
{
    EXPECT_EQ(reminderZone(""), QTimeZone::utc());
    EXPECT_EQ(reminderZone("Nowhere/Atlantis"), QTimeZone::utc());
    EXPECT_EQ(reminderZone("Asia/Seoul").id(), "Asia/Seoul");
    EXPECT_TRUE(QTimeZone(QString::fromUtf8(build::homeTimeZone).toUtf8()).isValid());
}
