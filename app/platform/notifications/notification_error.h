#pragma once

#include <QString>

#include <stdexcept>

namespace ostrel {

// The notification service or the reminder schedule could not do what was asked; the text
// says what and why.
class NotificationError : public std::runtime_error {
public:
    explicit NotificationError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace ostrel
