#pragma once

// The state of the daily-verse settings page, apart from its widgets: the reminder settings
// as loaded once, and the changes the page makes to them. Every change is shown at once
// (changed()), then saved, then applied by rescheduling the reminders for the page's
// language; saves run one at a time in the order made, and a newer reschedule supersedes an
// older one.
//
// Removing the last remaining time turns the reminders off instead of leaving an empty list,
// which would load as the usual three times and schedule them.

#include "app/core/serial_queue.h"
#include "app/l10n/ui_language.h"
#include "app/services/reminders/verse_notification_prefs.h"

#include <QCoroTask>
#include <QObject>

#include <memory>
#include <optional>

namespace ostrel {

class VerseNotifications;

class VerseSettingsSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxTimes = 8;

    struct Services {
        VerseNotifications *notifications = nullptr; // none: the shared instance
        QString storeFolder;                         // empty: the preferences' default
    };

    VerseSettingsSession(UiLanguage language, Services services, QObject *parent = nullptr);

    UiLanguage language() const { return m_language; }
    // None until loaded.
    const std::optional<VerseNotificationPrefs> &prefs() const { return m_prefs; }
    // Why the settings could not be read, if they could not.
    const std::optional<QString> &loadError() const { return m_loadError; }
    QList<DayTime> activeTimes() const;
    bool canAdd() const { return m_prefs && activeTimes().size() < kMaxTimes; }
    // Whether a change is still being saved or applied.
    bool isApplying() const { return *m_applying > 0; }

    // Reads the settings once.
    QCoro::Task<> load();
    // Turning on asks for the notification permission first; either way the question counts
    // as answered.
    QCoro::Task<> setEnabled(bool on);
    // The time goes to the end of the shown times, which become the user's own.
    QCoro::Task<> add(DayTime time);
    QCoro::Task<> edit(int index, DayTime time);
    QCoro::Task<> remove(int index);
    // Back to the usual times; the user's own stay stored but unused.
    QCoro::Task<> useUsualTimes();
    // Shows the settings, then saves them, then reschedules.
    QCoro::Task<> update(VerseNotificationPrefs prefs);

signals:
    void changed();

private:
    VerseNotifications &notifications() const;
    QCoro::Task<> setCustomTimes(QList<DayTime> times);

    UiLanguage m_language;
    Services m_services;
    std::optional<VerseNotificationPrefs> m_prefs;
    std::optional<QString> m_loadError;
    SerialQueue m_saves;
    std::shared_ptr<int> m_applying = std::make_shared<int>(0); // outlives the session for its runs
};

} // namespace ostrel
