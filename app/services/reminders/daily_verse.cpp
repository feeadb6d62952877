#include "app/services/reminders/daily_verse.h"

#include <QStringList>

namespace ostrel {

namespace {
constexpr QChar kSeparator = u'|';
}

QString DailyVerse::payload() const
{
    return translation + kSeparator + bookId + kSeparator + QString::number(chapter) + kSeparator + number;
}

std::optional<DailyVerse> DailyVerse::fromPayload(const QString &payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    const QStringList parts = payload.split(kSeparator);
    if (parts.size() != 4)
        return std::nullopt;
    bool ok = false;
    const qint64 chapter = parts[2].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return DailyVerse{parts[0], parts[1], parts[1], chapter, parts[3], QString()};
}

} // namespace ostrel
