#pragma once

#include "app/core/json_types.h"
#include "app/core/timestamp.h"
#include "app/models/highlight_color.h"
#include "app/models/verse_reference.h"

#include <concepts>
#include <QString>

#include <optional>

namespace ostrel {

// A coloured highlight of one verse.
struct Underline {
    QString id;
    VerseReference reference;
    HighlightColor color = HighlightColor::yellow;
    Timestamp createdAt;

    // Id defaults to a new UUID, time to now.
    static Underline create(VerseReference reference, HighlightColor color, std::optional<QString> id = std::nullopt,
                            std::optional<Timestamp> createdAt = std::nullopt);

    // An unknown colour name reads as yellow.
    static Underline fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static Underline fromJson(const J &json);
    Json toJson() const;

    bool operator==(const Underline &) const = default;
};

} // namespace ostrel
