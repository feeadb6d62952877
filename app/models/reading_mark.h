#pragma once

#include "app/core/json_types.h"
#include "app/core/timestamp.h"

#include <concepts>
#include <QList>
#include <QString>

namespace ostrel {

// The read mark of one chapter. A profile keeps at most one mark per id.
struct ReadingMark {
    QString bookId;
    int chapter = 0;
    bool read = true; // absent or null in JSON reads as read
    Timestamp updatedAt;

    // "gen:1"
    QString id() const;

    static ReadingMark fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static ReadingMark fromJson(const J &json);
    Json toJson() const;

    bool operator==(const ReadingMark &) const = default;
};

// One mark per id, in first-seen order (local first, then cloud). A later updatedAt replaces
// the kept mark in its place; a tie keeps the one seen first, the local one.
QList<ReadingMark> mergeReadingMarks(const QList<ReadingMark> &local, const QList<ReadingMark> &cloud);

} // namespace ostrel
