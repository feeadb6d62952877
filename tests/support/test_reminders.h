#pragma once

// The daily-verse reminders over a fake notification service, for the tests of the screens
// that drive them: settings in a temporary preferences folder, every verse Psalm 23:1 of the
// translation asked for (so a payload tells the language it was scheduled for), the zone UTC.
//
//   TestReminders reminders;
//   runTask(saveVersePrefs(prefs, reminders.folder()));
//   ... new VerseNotificationSettingsScreen(UiLanguage::en, {reminders.notifications.get(), reminders.folder()});
//   EXPECT_EQ(reminders.service->scheduled.size(), 21);

#include "app/core/pending_work.h"
#include "app/services/reminders/daily_verse_picker.h"
#include "app/services/reminders/verse_notification_prefs.h"
#include "app/services/reminders/verse_notifications.h"
#include "app/services/reminders/verse_open_bus.h"
#include "tests/support/fake_notification_scheduler.h"
#include "tests/support/run_task.h"
#include "tests/support/scripted_random.h"

#include <QTemporaryDir>

#include <memory>

namespace ostrel::test {

class FixedVersePicker : public DailyVersePicker {
public:
    QCoro::Task<std::optional<DailyVerse>> pick(RandomSource &, QString translation) override
    {
        co_return DailyVerse{translation, QStringLiteral("psa"), QStringLiteral("Psalms"), 23, QStringLiteral("1"),
                             QStringLiteral("The Lord is my shepherd")};
    }
};

struct TestReminders {
    QTemporaryDir dir;
    std::shared_ptr<FakeNotificationScheduler> service = std::make_shared<FakeNotificationScheduler>();
    FixedVersePicker picker;
    VerseOpenBus bus;
    std::unique_ptr<VerseNotifications> notifications = std::make_unique<VerseNotifications>(
        VerseNotifications::Dependencies{service, dir.path(), &picker, &bus,
                                         [] { return std::make_unique<ScriptedRandom>(QList<int>{0}); },
                                         [] { return QStringLiteral("UTC"); }});

    // The app's reminders live as long as the process, so what a screen left under way (a save
    // and the reschedule after it) still finds them: it ends before they go.
    ~TestReminders() { finishPendingWork(); }

    QString folder() const { return dir.path(); }
    VerseNotificationPrefs prefs() const { return runTask(loadVersePrefs(folder())); }
    void save(const VerseNotificationPrefs &prefs) const { runTask(saveVersePrefs(prefs, folder())); }
    // The translation of the scheduled reminders ("hlv" for Norvan, "bsb" otherwise); empty
    // when none is scheduled.
    QString scheduledTranslation() const
    {
        return service->scheduled.isEmpty() ? QString() : service->scheduled.first().payload.section(u'|', 0, 0);
    }
};

} // namespace ostrel::test
