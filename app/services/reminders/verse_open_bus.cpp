#include "app/services/reminders/verse_open_bus.h"

namespace ostrel {

void VerseOpenBus::open(DailyVerse verse)
{
    m_pending = std::move(verse);
    emit changed();
}

VerseOpenBus &verseOpenBus()
{
    static VerseOpenBus *bus = new VerseOpenBus(); // lives for the whole process
    return *bus;
}

} // namespace ostrel
