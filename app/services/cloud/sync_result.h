#pragma once

// What the cloud sync reports: its state for listeners, and the result of each operation.

#include "app/core/timestamp.h"

#include <QString>

#include <optional>

namespace ostrel {

struct SyncState {
    std::optional<QString> message;        // the last outcome's text
    std::optional<Timestamp> lastSyncTime; // the time of the last success

    bool operator==(const SyncState &) const = default;
};

// The result of a push, pull or restore. The message is none on success.
struct SyncResult {
    bool success = false;
    std::optional<QString> message;

    static SyncResult ok() { return {true, std::nullopt}; }
    static SyncResult failure(QString message) { return {false, std::move(message)}; }

    bool operator==(const SyncResult &) const = default;
};

// The result of linking the active profile to the signed-in account.
struct LinkResult {
    bool success = false;
    std::optional<QString> message;

    static LinkResult ok() { return {true, std::nullopt}; }
    static LinkResult failure(QString message) { return {false, std::move(message)}; }

    bool operator==(const LinkResult &) const = default;
};

} // namespace ostrel
