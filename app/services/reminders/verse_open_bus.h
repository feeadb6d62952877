#pragma once

// Carries the verse of a tapped reminder to the home screen. A verse opened before anyone
// listens stays pending until it is read and cleared.

#include "app/services/reminders/daily_verse.h"

#include <QObject>

#include <optional>

namespace ostrel {

class VerseOpenBus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const std::optional<DailyVerse> &pending() const { return m_pending; }
    // Keeps the verse as pending and notifies.
    void open(DailyVerse verse);
    // Forgets the pending verse without notifying.
    void clear() { m_pending.reset(); }

signals:
    void changed();

private:
    std::optional<DailyVerse> m_pending;
};

// The one bus of the process, made on first use.
VerseOpenBus &verseOpenBus();

} // namespace ostrel
