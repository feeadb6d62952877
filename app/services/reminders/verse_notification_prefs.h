#pragma once

// The daily-verse reminder settings, and their place in the preferences store.

#include "app/services/reminders/day_time.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace ostrel {

struct VerseNotificationPrefs {
    bool enabled = true;
    bool customTimes = false;  // the user's own times replace the usual ones
    QList<DayTime> times;      // the user's times, in the order kept
    bool permissionAsked = false;

    static const QList<DayTime> &usualTimes(); // 7:30, 12:30, 19:30

    // The usual times without custom times; otherwise the valid entries of `times` in their
    // stored order, duplicates kept.
    QList<DayTime> activeTimes() const;

    // Each given value replaces its field; std::nullopt keeps the old one.
    struct Changes {
        std::optional<bool> enabled = {};
        std::optional<bool> customTimes = {};
        std::optional<QList<DayTime>> times = {};
        std::optional<bool> permissionAsked = {};
    };
    VerseNotificationPrefs copyWith(Changes changes) const;

    bool operator==(const VerseNotificationPrefs &) const = default;

    static inline const QString kEnabledKey = QStringLiteral("verseNotifications.enabled");
    static inline const QString kCustomKey = QStringLiteral("verseNotifications.custom");
    static inline const QString kTimesKey = QStringLiteral("verseNotifications.times");
    static inline const QString kAskedKey = QStringLiteral("verseNotifications.asked");
};

// Reads the settings from the store in the folder (empty: the store's default). Stored times
// that do not parse are dropped; when none is left the usual three are the times.
QCoro::Task<VerseNotificationPrefs> loadVersePrefs(QString storeFolder = {});
// Writes the four keys, one after another.
QCoro::Task<> saveVersePrefs(VerseNotificationPrefs prefs, QString storeFolder = {});

} // namespace ostrel
