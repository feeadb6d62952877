/*
 * Builds and reads the pipe-separated reminder payload, and wraps it in or finds it among the
 * app's command-line arguments.
 */
#include "app/platform/notifications/reminder_payload.h"

namespace ostrel {

namespace {
constexpr QChar kSeparator = u'|';
}

QString ReminderPayload::text() const
{
    return translation + kSeparator + bookId + kSeparator + QString::number(chapter) + kSeparator + verse;
}

std::optional<ReminderPayload> ReminderPayload::parse(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QStringList parts = text.split(kSeparator);
    // A verse label holding a pipe adds a fifth part, so text() of such a payload does not parse
    // back; empty fields still pass.
    if (parts.size() != 4)
        return std::nullopt;
    bool ok = false;
    // Only the chapter's form is checked: a non-numeric third part gives none, while the ids and
    // the verse are taken as written.
    const qint64 chapter = parts[2].toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return ReminderPayload{parts[0], parts[1], chapter, parts[3]};
}

QString launchArgument(const QString &payload)
{
    return kLaunchPayloadArgument + payload;
}

std::optional<QString> payloadOfArgument(const QString &argument)
{
    if (!argument.startsWith(kLaunchPayloadArgument))
        return std::nullopt;
    // The rest after the prefix is returned as it is, and may be empty.
    return argument.mid(kLaunchPayloadArgument.size());
}

std::optional<QString> launchPayloadIn(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (std::optional<QString> payload = payloadOfArgument(argument))
            return payload;
    }
    return std::nullopt;
}

} // namespace ostrel
