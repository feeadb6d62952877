#pragma once

#include "app/core/json_types.h"

#include <concepts>
#include <QHash>
#include <QString>

#include <cstddef>
#include <functional>

namespace ostrel {

// The address of one verse. The verse is a label: a bridge such as "16-17" is one label,
// different from "16".
struct VerseReference {
    QString bookId; // lower-case book id, e.g. "gen"
    int chapter = 0;
    QString verse;

    // "gen:1:3"
    QString id() const;

    static VerseReference fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static VerseReference fromJson(const J &json);
    Json toJson() const;

    bool operator==(const VerseReference &) const = default;
};

// Exclusive or of the three fields' hashes, so equal references hash alike.
inline size_t qHash(const VerseReference &ref, size_t seed = 0) noexcept
{
    return ::qHash(ref.bookId, seed) ^ ::qHash(ref.chapter, seed) ^ ::qHash(ref.verse, seed);
}

} // namespace ostrel

template <>
struct std::hash<ostrel::VerseReference> {
    size_t operator()(const ostrel::VerseReference &ref) const noexcept { return ostrel::qHash(ref); }
};
