/*
 * Converts a daily verse to and from its reminder payload, leaving the text format to
 * ReminderPayload.
 */
#include "app/services/reminders/daily_verse.h"

#include "app/platform/notifications/reminder_payload.h"

namespace ostrel {

QString DailyVerse::payload() const
{
    return ReminderPayload{translation, bookId, chapter, number}.text();
}

std::optional<DailyVerse> DailyVerse::fromPayload(const QString &payload)
{
    const std::optional<ReminderPayload> parsed = ReminderPayload::parse(payload);
    if (!parsed)
        return std::nullopt;
    // The book id doubles as the display name, and the text stays empty.
    return DailyVerse{parsed->translation, parsed->bookId, parsed->bookId, parsed->chapter, parsed->verse, QString()};
}

} // namespace ostrel
