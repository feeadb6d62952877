#pragma once

// What a reminder carries so that a click can open its verse, and how it reaches the app: the
// one reader of both, for the app, its reminders and the reminder program.
//
//   "kjv|jhn|3|16"                          translation id, book id, chapter, verse number
//   ostrel "--notification-payload=kjv|jhn|3|16"     a start of the app for a clicked reminder
//
// A payload may come from the command line, so nothing in it is trusted: the parser checks its
// form only, and whoever opens the verse checks it against the Bible text.

#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

// How a click reaches the app: started with this argument followed by the payload, or sent the
// payload and a newline over the app's local socket.
inline const QString kLaunchPayloadArgument = QStringLiteral("--notification-payload=");
inline constexpr qsizetype kMaxPayloadBytes = 4096;

struct ReminderPayload {
    QString translation; // as written; not normalised
    QString bookId;      // as written
    qint64 chapter = 0;
    QString verse;       // the verse label as written ("16", "16-17")

    // "translation|bookId|chapter|verse".
    QString text() const;
    // None unless the text has exactly four parts and the third is a whole number.
    static std::optional<ReminderPayload> parse(const QString &text);

    bool operator==(const ReminderPayload &) const = default;
};

// The argument that starts the app for a payload.
QString launchArgument(const QString &payload);
// The payload an argument carries; none for any other argument.
std::optional<QString> payloadOfArgument(const QString &argument);
// The payload of the first argument that carries one.
std::optional<QString> launchPayloadIn(const QStringList &arguments);

} // namespace ostrel
