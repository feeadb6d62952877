#pragma once

#include "app/core/json_types.h"
#include "app/core/timestamp.h"

#include <concepts>
#include <QString>

namespace ostrel {

// What a deleted item leaves behind, so the deletion wins over older copies during a merge
// and drives the cloud deletes. Device-made records name "bookmarks", "underlines" or
// "notes"; records from the cloud may name other collections.
struct DeletionRecord {
    QString collection;
    QString itemId;
    Timestamp deletedAt;

    static DeletionRecord fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static DeletionRecord fromJson(const J &json);
    Json toJson() const;

    bool operator==(const DeletionRecord &) const = default;
};

} // namespace ostrel
