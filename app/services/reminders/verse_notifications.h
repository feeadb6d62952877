#pragma once

// The daily-verse reminders: one notification per chosen time on each of the next seven
// days, each with a random encouraging verse; a tapped one (also one that started the app)
// hands its verse to the verse-open bus.
//
// Overlapping reschedules: runs take turns at the schedule in the order they were asked for
// (a serial queue), and a run that finds a newer one asked for after any wait stops (latest
// wins), so the schedule always holds the ids of one run only. Each run replaces the whole
// week in one call to the notification service.

#include "app/core/random_source.h"
#include "app/core/serial_queue.h"
#include "app/core/single_flight.h"
#include "app/l10n/ui_language.h"
#include "app/platform/notifications/notification_scheduler.h"
#include "app/services/reminders/device_time_zone.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace ostrel {

class DailyVersePicker;
class VerseOpenBus;

class VerseNotifications {
public:
    static constexpr int kFirstId = 4100;

    struct Dependencies {
        std::shared_ptr<NotificationScheduler> scheduler;
        QString storeFolder;                                      // empty: the store's default
        DailyVersePicker *picker = nullptr;                       // none: the shared picker
        VerseOpenBus *bus = nullptr;                              // none: the shared bus
        std::function<std::unique_ptr<RandomSource>()> makeRandom; // none: the system's
        TimeZoneProbe deviceZone;                                 // none: the system's zone
    };

    explicit VerseNotifications(Dependencies dependencies);

    // The app's one instance, over the desktop's notification service; made on first use.
    static VerseNotifications &instance();

    bool isInitialized() const { return m_initialized; }

    // Whether the notification service is ready; prepares it on the first call that works,
    // and opens the verse of a notification that started the app.
    QCoro::Task<bool> prepare();
    // There is no separate permission on this platform: the answer of prepare().
    QCoro::Task<bool> requestPermission();
    // Replaces the scheduled reminders by a new week for the UI language (which decides the
    // zone of the usual times and the verses' translation); only cancels when turned off.
    QCoro::Task<> reschedule(UiLanguage language);

    // The translation reminders draw from: "hlv" for Norvan, else "bsb", or the first
    // English text that ships when "bsb" does not.
    QString verseTranslation(UiLanguage language) const;

private:
    QCoro::Task<bool> initialize();
    QCoro::Task<> cancel();
    // Cancels every scheduled reminder; a failure is logged and the caller goes on.
    QCoro::Task<> cancelAllLogged();
    // Replaces the scheduled reminders by the week; failures are logged.
    QCoro::Task<> replaceWeek(QList<ScheduledNotification> week);
    void onResponse(const QString &payload);
    bool isStale(quint64 run) const { return run != m_generation; }
    DailyVersePicker &picker() const;
    VerseOpenBus &bus() const;

    Dependencies m_deps;
    bool m_initialized = false;
    quint64 m_generation = 0;
    // Expires with this object: a run that resumes after it touches nothing of it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    SingleFlight<bool> m_preparation; // callers at once share one preparation
    SerialQueue m_runs;               // reschedule runs, one at a time at the schedule
};

} // namespace ostrel
