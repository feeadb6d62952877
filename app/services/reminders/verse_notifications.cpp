/*
 * Drives the daily-verse reminders. prepare starts the notification service once, with overlapping
 * callers sharing one attempt, and opens the verse of a notification that launched the app;
 * onResponse hands tapped payloads to the verse-open bus. reschedule builds and submits a week of
 * notifications. Each run takes a generation number and a turn in m_runs, and after each
 * suspension it checks that the object still exists (through the m_lifetime weak pointer) and that
 * no newer run has begun, stopping otherwise. The picker, bus and random source fall back to
 * shared or system ones when the dependencies give none.
 */
#include "app/services/reminders/verse_notifications.h"

#include "app/core/async.h"
#include "app/core/build_settings.h"
#include "app/core/clock.h"
#include "app/l10n/languages.h"
#include "app/platform/notifications/desktop_notification_scheduler.h"
#include "app/services/reminders/daily_verse_picker.h"
#include "app/services/reminders/reminder_zone.h"
#include "app/services/reminders/upcoming_slots.h"
#include "app/services/reminders/verse_notification_prefs.h"
#include "app/services/reminders/verse_open_bus.h"

#include <exception>

namespace ostrel {

namespace {

QString notificationTitle(const DailyVerse &verse)
{
    // e.g. bookName "John", chapter 3 and number "16" give "John 3:16".
    return verse.bookName + u' ' + QString::number(verse.chapter) + u':' + verse.number;
}

} // namespace

VerseNotifications::VerseNotifications(Dependencies dependencies) : m_deps(std::move(dependencies))
{
    // reschedule calls this factory, so an empty one is replaced by one that makes the system's
    // random source.
    if (!m_deps.makeRandom)
        m_deps.makeRandom = [] { return std::make_unique<SystemRandomSource>(); };
}

VerseNotifications &VerseNotifications::instance()
{
    // A lambda-initialised static: built once, even if the first calls race, and never deleted.
    static VerseNotifications *notifications = [] {
        // The app reads the reminder that started it from its own arguments as it starts,
        // whatever the notification service does (ostrel_app.cpp): the service reports none,
        // so that verse opens once.
        DesktopNotificationScheduler::Options desktop;
        desktop.arguments = QStringList();
        return new VerseNotifications( // lives for the whole process
            Dependencies{std::make_shared<DesktopNotificationScheduler>(std::move(desktop)), {}, nullptr, nullptr, {}, {}});
    }();
    return *notifications;
}

DailyVersePicker &VerseNotifications::picker() const
{
    // A null pointer in the dependencies means the process-wide picker.
    return m_deps.picker ? *m_deps.picker : DailyVersePicker::shared();
}

VerseOpenBus &VerseNotifications::bus() const
{
    return m_deps.bus ? *m_deps.bus : verseOpenBus();
}

QCoro::Task<bool> VerseNotifications::prepare()
{
    // Once prepared, later calls return at once without touching the service.
    if (m_initialized)
        co_return true;
    // Callers that overlap share one preparation, so the launching verse opens once.
    auto preparation = m_preparation.run([this] { return initialize(); });
    co_return co_await preparation;
}

QCoro::Task<bool> VerseNotifications::initialize()
{
    try {
        const NotificationSettings settings{QString::fromUtf8(build::notificationAppName),
                                            QString::fromUtf8(build::notificationAumid),
                                            QString::fromUtf8(build::notificationActivatorId)};
        NotificationScheduler::TapHandler onTap = [this](const QString &payload) { onResponse(payload); };
        // Taken before the first suspension; if this object is destroyed while the service starts,
        // the weak pointer expires and the rest of the method touches no member.
        const std::weak_ptr<int> alive = m_lifetime;
        auto initializing = m_deps.scheduler->initialize(settings, std::move(onTap));
        const bool ready = co_await initializing;
        if (alive.expired())
            co_return false;
        if (!ready) {
            // The service refused: stay unprepared, so the next call asks again.
            debugLog(QStringLiteral("Notifications unavailable: the notification service did not start"));
            co_return false;
        }
        // Asked only once the service is ready; a payload means a tapped reminder launched the
        // app, and it takes the same onResponse path as a tap.
        const std::optional<QString> launch = co_await m_deps.scheduler->launchPayload();
        if (alive.expired())
            co_return false;
        if (launch)
            onResponse(*launch);
        // Set only after the launch payload is handled, so a failure before this point leaves the
        // next prepare call to try again.
        m_initialized = true;
        co_return true;
    } catch (...) {
        debugLog(QStringLiteral("Notifications unavailable: ") + errorText(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<bool> VerseNotifications::requestPermission()
{
    try {
        // An exception thrown by prepare also gives false, after it is logged.
        co_return co_await prepare();
    } catch (...) {
        debugLog(QStringLiteral("Notification permission skipped: ") + errorText(std::current_exception()));
    }
    co_return false;
}

void VerseNotifications::onResponse(const QString &payload)
{
    // Payloads that do not decode to a verse are ignored.
    if (std::optional<DailyVerse> verse = DailyVerse::fromPayload(payload))
        bus().open(std::move(*verse));
}

QString VerseNotifications::verseTranslation(UiLanguage language) const
{
    // Norvan always gets "hlv", without asking whether the picker ships it.
    if (language == UiLanguage::nw)
        return translation::kHlv;
    // The first of bsb, web and kjv that the picker ships; e.g. when only web and kjv ship, web.
    for (const QString &id : {translation::kBsb, translation::kWeb, translation::kKjv}) {
        if (picker().ships(id))
            return id;
    }
    // When none of the three ships, bsb is still returned.
    return translation::kBsb;
}

QCoro::Task<> VerseNotifications::cancel()
{
    const std::weak_ptr<int> alive = m_lifetime;
    // Cancelling needs a prepared service; if it cannot be prepared, nothing is cancelled.
    const bool ready = co_await prepare();
    if (ready && !alive.expired())
        co_await cancelAllLogged();
}

QCoro::Task<> VerseNotifications::cancelAllLogged()
{
    try {
        co_await m_deps.scheduler->cancelAll();
    } catch (...) {
        debugLog(QStringLiteral("Notification cancel skipped: ") + errorText(std::current_exception()));
    }
}

QCoro::Task<> VerseNotifications::replaceWeek(QList<ScheduledNotification> week)
{
    // The outcome keeps cancel and schedule errors apart, so a failed removal of the old week is
    // logged separately from a failed scheduling of the new one; a thrown exception is logged as a
    // schedule error.
    ReplaceOutcome outcome;
    try {
        auto replacing = m_deps.scheduler->replaceAll(std::move(week));
        outcome = co_await replacing;
    } catch (...) {
        outcome.scheduleError = errorText(std::current_exception());
    }
    if (!outcome.cancelError.isEmpty())
        debugLog(QStringLiteral("Notification cancel skipped: ") + outcome.cancelError);
    if (!outcome.scheduleError.isEmpty())
        debugLog(QStringLiteral("Verse notification was not scheduled: ") + outcome.scheduleError);
}

QCoro::Task<> VerseNotifications::reschedule(UiLanguage language)
{
    // Incrementing first means any older run sees a different number at its next check and stops.
    const quint64 run = ++m_generation;
    const std::weak_ptr<int> alive = m_lifetime;
    // Captures alive by reference; it is only called inside this coroutine frame, which holds
    // alive.
    const auto stale = [this, &alive, run] { return alive.expired() || isStale(run); };
    // Ends (letting the next run at the schedule) however this run ends.
    const SerialQueue::Turn turn = m_runs.join();

    // Preferences are read before this run waits for its turn, so the reading overlaps with an
    // older run.
    const VerseNotificationPrefs prefs = co_await loadVersePrefs(m_deps.storeFolder);
    if (stale())
        co_return;
    // A disabled run still waits for its turn before cancelling, so it cannot clear the schedule
    // while an older run is replacing it.
    if (!prefs.enabled) {
        const Completion<bool> myTurn = turn.ready();
        co_await myTurn;
        if (!stale())
            co_await cancel();
        co_return;
    }

    // If the service is not ready, the run ends without waiting for its turn or touching the
    // schedule.
    const bool ready = co_await prepare();
    if (stale() || !ready)
        co_return;
    const QString deviceZone = co_await deviceTimeZone(m_deps.deviceZone);
    if (stale())
        co_return;
    // QTimeZone reads the system's time-zone database on demand; nothing is loaded up front.
    const QTimeZone zone = reminderZone(reminderZoneName(language, prefs.customTimes, deviceZone));

    // The schedule is touched only once an older run has let go of it.
    const Completion<bool> myTurn = turn.ready();
    co_await myTurn;
    if (stale())
        co_return;
    // Now is read after the wait, so the slots count from when this run writes. With three times
    // this gives up to 21 instants (3 × kReminderDays).
    const QList<QDateTime> instants = upcomingSlots(zone, Clock::instance().now(), prefs.activeTimes());

    // The week's verses, one after another; the service gets them all at once.
    const std::unique_ptr<RandomSource> random = m_deps.makeRandom();
    const QString translation = verseTranslation(language);
    QList<ScheduledNotification> week;
    // Verses are picked one at a time from one random source, with a stale check after each await.
    for (qsizetype i = 0; i < instants.size(); ++i) {
        const std::optional<DailyVerse> verse = co_await picker().pick(*random, translation);
        if (stale())
            co_return;
        if (!verse)
            continue; // this slot's id stays unused
        // Ids are kFirstId plus the slot index, so 21 slots use 4100 to 4120; a slot without a
        // verse leaves a gap instead of shifting later ids.
        week.append(ScheduledNotification{kFirstId + int(i), notificationTitle(*verse), verse->text, verse->payload(),
                                          instants[i]});
    }
    // The week may be empty, e.g. when no custom time is valid or no verse was picked; it is still
    // handed to replaceAll.
    auto replacing = replaceWeek(std::move(week));
    co_await replacing;
}

} // namespace ostrel
