#pragma once

#include "app/core/json_types.h"
#include "app/core/timestamp.h"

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
    Json toJson() const;

    bool operator==(const DeletionRecord &) const = default;
};

} // namespace ostrel
