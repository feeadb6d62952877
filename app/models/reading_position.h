#pragma once

#include "app/core/json_types.h"
#include "app/core/timestamp.h"

#include <concepts>
#include <QString>

#include <optional>

namespace ostrel {

// The last reading place of a profile.
struct ReadingPosition {
    QString bookId;
    int chapter = 0;
    std::optional<QString> verse;
    double scrollOffset = 0; // logical pixels
    Timestamp timestamp;

    // Time defaults to now.
    static ReadingPosition create(QString bookId, int chapter, std::optional<QString> verse = std::nullopt,
                                  double scrollOffset = 0, std::optional<Timestamp> timestamp = std::nullopt);

    static ReadingPosition fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static ReadingPosition fromJson(const J &json);
    Json toJson() const;

    bool operator==(const ReadingPosition &) const = default;
};

} // namespace ostrel
