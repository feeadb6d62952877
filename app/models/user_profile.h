#pragma once

#include "app/core/json_types.h"
#include "app/core/timestamp.h"

#include <QString>

#include <optional>

namespace ostrel {

// One local reader profile, and the account it is linked to, if any.
struct UserProfile {
    QString id;
    QString name;
    std::optional<QString> avatarColor; // such as "#4CAF50"
    Timestamp createdAt;
    Timestamp lastUsedAt;
    std::optional<QString> linkedAccountId;
    std::optional<QString> linkedAccountEmail;
    std::optional<Timestamp> linkedAt;

    struct Options {
        std::optional<QString> id = {}; // a new UUID when none
        std::optional<Timestamp> createdAt = {}; // now when none
        std::optional<Timestamp> lastUsedAt = {}; // now when none
        std::optional<QString> linkedAccountId = {};
        std::optional<QString> linkedAccountEmail = {};
        std::optional<Timestamp> linkedAt = {};
    };
    static UserProfile create(QString name, std::optional<QString> avatarColor = std::nullopt);
    static UserProfile create(QString name, std::optional<QString> avatarColor, Options options);

    // Each given value replaces its field; std::nullopt keeps the old one. id, avatarColor and
    // createdAt are always kept, and a link cannot be cleared this way.
    struct Changes {
        std::optional<QString> name = {};
        std::optional<Timestamp> lastUsedAt = {};
        std::optional<QString> linkedAccountId = {};
        std::optional<QString> linkedAccountEmail = {};
        std::optional<Timestamp> linkedAt = {};
    };
    UserProfile copyWith(Changes changes) const;

    // All eight keys are always written, null for none.
    static UserProfile fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const UserProfile &) const = default;
};

} // namespace ostrel
