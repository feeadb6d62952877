#pragma once

#include "app/core/json_types.h"

#include <concepts>
#include <QtGlobal>

#include <optional>

namespace ostrel {

// The style of one half-open range [start, end) of a note's text, in UTF-16 units.
struct NoteSpan {
    int start = 0;
    int end = 0;
    bool underline = false;
    std::optional<qint64> colorValue; // ARGB text colour
    std::optional<double> fontSize;   // never set by the app; kept when read

    bool hasStyle() const { return underline || colorValue || fontSize; }
    bool sameStyle(const NoteSpan &o) const
    {
        return underline == o.underline && colorValue == o.colorValue && fontSize == o.fontSize;
    }

    // "colorValue" and "fontSize" are written only when set.
    static NoteSpan fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static NoteSpan fromJson(const J &json);
    Json toJson() const;

    bool operator==(const NoteSpan &) const = default;
};

// The typing style of an editor; never stored.
struct NoteStyle {
    bool underline = false;
    std::optional<qint64> colorValue;

    bool operator==(const NoteStyle &) const = default;
};

} // namespace ostrel
