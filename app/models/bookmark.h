#pragma once

#include "app/core/json_types.h"
#include "app/core/timestamp.h"
#include "app/models/verse_reference.h"

#include <concepts>
#include <QString>

#include <optional>

namespace ostrel {

// A bookmarked verse.
struct Bookmark {
    QString id;
    VerseReference reference;
    Timestamp createdAt;
    std::optional<QString> note;

    // Id defaults to a new UUID, time to now.
    static Bookmark create(VerseReference reference, std::optional<QString> note = std::nullopt,
                           std::optional<QString> id = std::nullopt,
                           std::optional<Timestamp> createdAt = std::nullopt);

    static Bookmark fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static Bookmark fromJson(const J &json);
    Json toJson() const;

    bool operator==(const Bookmark &) const = default;
};

} // namespace ostrel
