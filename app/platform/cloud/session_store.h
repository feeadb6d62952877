#pragma once

// Where the authentication client keeps the signed-in session between runs. The refresh
// token is a secret: a store keeps it only where the system keeps secrets.

#include "app/core/json_types.h"
#include "app/platform/cloud/cloud_user.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace ostrel {

struct StoredSession {
    QString refreshToken;
    CloudUser user;

    Json toJson() const;
    // Throws JsonTypeError on a malformed entry.
    static StoredSession fromJson(const Json &json);

    bool operator==(const StoredSession &) const = default;
};

class SessionStore {
public:
    virtual ~SessionStore();
    // None when nothing is kept. Never throws.
    virtual QCoro::Task<std::optional<StoredSession>> load() = 0;
    // Never throws; a store that cannot keep the session says so in the debug log.
    virtual QCoro::Task<> save(StoredSession session) = 0;
    virtual QCoro::Task<> clear() = 0;
};

} // namespace ostrel
