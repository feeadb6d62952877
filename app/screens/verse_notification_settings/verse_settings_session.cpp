/*
 * Holds the reminder prefs for the settings page and turns each user action into a new prefs value
 * passed to update. update shows the value at once by emitting changed, saves it in its turn on a
 * SerialQueue, then reschedules the reminders. Applying objects count the changes still running in
 * a counter shared by pointer, which isApplying reads.
 */
#include "app/screens/verse_notification_settings/verse_settings_session.h"

#include "app/core/async.h"
#include "app/services/reminders/verse_notifications.h"
#include "app/widget_tree/alive.h"

namespace ostrel {

namespace {

// Counts a change as being applied for as long as it lives.
class Applying {
public:
    // The count rises on construction and falls on destruction, so it covers every co_return and
    // exception path of the coroutine that holds it.
    explicit Applying(std::shared_ptr<int> count) : m_count(std::move(count)) { ++*m_count; }
    ~Applying() { --*m_count; }
    Applying(const Applying &) = delete;
    Applying &operator=(const Applying &) = delete;

private:
    std::shared_ptr<int> m_count;
};

} // namespace

VerseSettingsSession::VerseSettingsSession(UiLanguage language, Services services, QObject *parent)
    : QObject(parent), m_language(language), m_services(std::move(services))
{
}

VerseNotifications &VerseSettingsSession::notifications() const
{
    // Without an injected service, the process-wide instance is used.
    return m_services.notifications ? *m_services.notifications : VerseNotifications::instance();
}

QList<DayTime> VerseSettingsSession::activeTimes() const
{
    return m_prefs ? m_prefs->activeTimes() : QList<DayTime>();
}

QCoro::Task<> VerseSettingsSession::load()
{
    const Alive alive(this);
    // The folder is copied before the await. After the await, the session is touched only if alive
    // reports it still exists.
    const QString folder = m_services.storeFolder;
    std::optional<VerseNotificationPrefs> loaded;
    std::optional<QString> error;
    try {
        auto loading = loadVersePrefs(folder);
        loaded = co_await loading;
    } catch (...) {
        // A failure leaves the prefs empty and keeps only the error text. changed is emitted
        // either way, so the page can leave its spinner.
        error = errorText(std::current_exception());
    }
    if (!alive)
        co_return;
    m_prefs = loaded;
    m_loadError = error;
    emit changed();
}

QCoro::Task<> VerseSettingsSession::setEnabled(bool on)
{
    if (!m_prefs)
        co_return;
    const Alive alive(this);
    const Applying applying(m_applying);
    // The snapshot is taken before the permission request. When turning on, it is retaken after
    // the await, because another change may have updated m_prefs while the request ran.
    VerseNotificationPrefs base = *m_prefs;
    if (on) {
        // Its answer is not used: the user's choice stands even when the service cannot start.
        auto requesting = notifications().requestPermission();
        co_await requesting;
        if (!alive)
            co_return;
        base = *m_prefs;
    }
    VerseNotificationPrefs::Changes changes;
    changes.enabled = on;
    // permissionAsked is set whether the switch goes on or off.
    changes.permissionAsked = true;
    // With no time left (the last one was removed), turning on brings the usual times back,
    // which is what the stored empty list would load as anyway.
    if (on && base.activeTimes().isEmpty())
        changes.customTimes = false;
    const VerseNotificationPrefs next = base.copyWith(changes);
    auto updating = update(next);
    co_await updating;
}

QCoro::Task<> VerseSettingsSession::setCustomTimes(QList<DayTime> times)
{
    VerseNotificationPrefs::Changes changes;
    changes.customTimes = true;
    changes.times = times;
    // An empty list also turns the reminders off. For example, removing the only time gives
    // enabled false, customTimes true and an empty times list.
    if (times.isEmpty()) {
        changes.enabled = false;
        changes.permissionAsked = true;
    }
    const VerseNotificationPrefs next = m_prefs->copyWith(changes);
    auto updating = update(next);
    co_await updating;
}

QCoro::Task<> VerseSettingsSession::add(DayTime time)
{
    if (!canAdd() || !time.isValid())
        co_return;
    QList<DayTime> times = activeTimes();
    times.append(time);
    auto updating = setCustomTimes(times);
    co_await updating;
}

QCoro::Task<> VerseSettingsSession::edit(int index, DayTime time)
{
    QList<DayTime> times = activeTimes();
    if (index < 0 || index >= times.size() || !time.isValid())
        co_return;
    times[index] = time;
    auto updating = setCustomTimes(times);
    co_await updating;
}

QCoro::Task<> VerseSettingsSession::remove(int index)
{
    QList<DayTime> times = activeTimes();
    if (index < 0 || index >= times.size())
        co_return;
    times.removeAt(index);
    auto updating = setCustomTimes(times);
    co_await updating;
}

QCoro::Task<> VerseSettingsSession::useUsualTimes()
{
    if (!m_prefs)
        co_return;
    VerseNotificationPrefs::Changes changes;
    changes.customTimes = false;
    const VerseNotificationPrefs next = m_prefs->copyWith(changes);
    auto updating = update(next);
    co_await updating;
}

QCoro::Task<> VerseSettingsSession::update(VerseNotificationPrefs prefs)
{
    // The new prefs replace the old ones and changed is emitted before any suspension, so the page
    // shows them before saving starts.
    m_prefs = prefs;
    emit changed();
    const Applying applying(m_applying);
    // What the rest needs, taken now: the page may go away while it runs, and the save and
    // the reschedule go on without it.
    SerialQueue::Turn turn = m_saves.join();
    const QString folder = m_services.storeFolder;
    const UiLanguage language = m_language;
    VerseNotifications &reminders = notifications();
    co_await turn.ready();
    auto saving = saveVersePrefs(prefs, folder);
    co_await saving;
    // The turn ends after the save and before the reschedule, so it covers only the save.
    turn.end();
    auto rescheduling = reminders.reschedule(language);
    co_await rescheduling;
}

} // namespace ostrel
