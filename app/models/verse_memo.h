#pragma once

#include "app/core/json_types.h"
#include "app/core/timestamp.h"
#include "app/models/verse_reference.h"

#include <concepts>
#include <QString>

namespace ostrel {

// The old plain memo on one verse. Still read, stored and synced; new ones are never made
// (they become notes when profile data loads).
struct VerseMemo {
    QString id;
    VerseReference reference;
    QString content;
    Timestamp createdAt;
    Timestamp updatedAt;

    static VerseMemo fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static VerseMemo fromJson(const J &json);
    Json toJson() const;

    bool operator==(const VerseMemo &) const = default;
};

} // namespace ostrel
