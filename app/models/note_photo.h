#pragma once

#include "app/core/json_types.h"

#include <concepts>
#include <QString>

#include <optional>

namespace ostrel {

// A photo placed on a note page. Position and size are in page widths.
struct NotePhoto {
    QString id; // the time it was added, in microseconds since the epoch, as text
    double x = 0.08;
    double y = 0.2;
    double width = 0.7;
    double height = 0.5;
    QString dataBase64;

    struct Changes {
        std::optional<double> x = {};
        std::optional<double> y = {};
        std::optional<double> width = {};
        std::optional<double> height = {};
    };
    // Given values replace the old ones; id and image are kept.
    NotePhoto copyWith(const Changes &changes) const;

    // Every key is optional on reading; all six are always written.
    static NotePhoto fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static NotePhoto fromJson(const J &json);
    Json toJson() const;

    bool operator==(const NotePhoto &) const = default;
};

} // namespace ostrel
