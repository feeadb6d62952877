/*
 * Implements the reminder settings value: activeTimes decides which times reminders use, and
 * copyWith builds a changed copy. loadVersePrefs and saveVersePrefs move the four fields to and
 * from the preferences store in the given folder. Each opens the store itself, so neither depends
 * on an earlier call.
 */
#include "app/services/reminders/verse_notification_prefs.h"

#include "app/platform/preferences_store.h"

namespace ostrel {

const QList<DayTime> &VerseNotificationPrefs::usualTimes()
{
    // A function-local static, built once on the first call; activeTimes and loadVersePrefs each
    // take their own copy of it.
    static const QList<DayTime> times{{7, 30}, {12, 30}, {19, 30}};
    return times;
}

QList<DayTime> VerseNotificationPrefs::activeTimes() const
{
    // Without custom times the stored list is ignored even when it holds valid entries; e.g. times
    // {06:00} with customTimes false still gives 07:30, 12:30, 19:30.
    if (!customTimes)
        return usualTimes();
    QList<DayTime> out;
    for (const DayTime &time : times) {
        // Invalid entries are dropped here, so with custom times on and no valid entry the result
        // is empty.
        if (time.isValid())
            out.append(time);
    }
    return out;
}

VerseNotificationPrefs VerseNotificationPrefs::copyWith(Changes changes) const
{
    // Starts from a full copy, so every field without a change keeps its value.
    VerseNotificationPrefs out = *this;
    if (changes.enabled)
        out.enabled = *changes.enabled;
    if (changes.customTimes)
        out.customTimes = *changes.customTimes;
    if (changes.times)
        out.times = std::move(*changes.times);
    if (changes.permissionAsked)
        out.permissionAsked = *changes.permissionAsked;
    return out;
}

QCoro::Task<VerseNotificationPrefs> loadVersePrefs(QString storeFolder)
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(storeFolder);
    VerseNotificationPrefs prefs;
    for (const QString &text : store->getStringList(VerseNotificationPrefs::kTimesKey).value_or(QStringList())) {
        if (const std::optional<DayTime> time = DayTime::parse(text))
            prefs.times.append(*time);
    }
    // A store with no times, or only unparsable ones, gives the usual three rather than an empty
    // list; e.g. a stored {"x"} loads as 07:30, 12:30, 19:30.
    if (prefs.times.isEmpty())
        prefs.times = VerseNotificationPrefs::usualTimes();
    // Missing flags default to enabled, not custom and not asked, the same as the struct's initial
    // values.
    prefs.enabled = store->getBool(VerseNotificationPrefs::kEnabledKey).value_or(true);
    prefs.customTimes = store->getBool(VerseNotificationPrefs::kCustomKey).value_or(false);
    prefs.permissionAsked = store->getBool(VerseNotificationPrefs::kAskedKey).value_or(false);
    co_return prefs;
}

QCoro::Task<> saveVersePrefs(VerseNotificationPrefs prefs, QString storeFolder)
{
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(storeFolder);
    QStringList times;
    for (const DayTime &time : prefs.times)
        times.append(time.toStoredText());
    // Each write is awaited before the next starts; if one throws, the keys after it are not
    // written.
    co_await store->setBool(VerseNotificationPrefs::kEnabledKey, prefs.enabled);
    co_await store->setBool(VerseNotificationPrefs::kCustomKey, prefs.customTimes);
    co_await store->setStringList(VerseNotificationPrefs::kTimesKey, times);
    co_await store->setBool(VerseNotificationPrefs::kAskedKey, prefs.permissionAsked);
}

} // namespace ostrel
