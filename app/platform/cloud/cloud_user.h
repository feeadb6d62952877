#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel {

// A user of the authentication service as the client last saw it.
struct CloudUser {
    QString uid;
    std::optional<QString> email;
    std::optional<QString> displayName;
    bool emailVerified = false;
    bool isAnonymous = false;
    QStringList providerIds; // "password", ...; empty for an anonymous user

    bool operator==(const CloudUser &) const = default;
};

} // namespace ostrel
