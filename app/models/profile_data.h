#pragma once

#include "app/core/json_types.h"
#include "app/models/bookmark.h"
#include "app/models/deletion_record.h"
#include "app/models/note.h"
#include "app/models/reading_mark.h"
#include "app/models/reading_position.h"
#include "app/models/reading_size.h"
#include "app/models/underline.h"
#include "app/models/verse_memo.h"

#include <concepts>
#include <QList>

#include <optional>

namespace ostrel {

// Everything one profile has read and written. A default-built value is the empty data a
// profile gets when nothing is stored for it yet.
struct ProfileData {
    static constexpr double defaultFontSize = kBaseReadingSize;

    QList<Bookmark> bookmarks;
    QList<Underline> underlines;
    QList<VerseMemo> memos;
    QList<Note> notes;
    QList<DeletionRecord> deletedItems;
    QList<ReadingMark> readingMarks;
    std::optional<ReadingPosition> lastPosition;
    double fontSize = defaultFontSize;

    // Each given value replaces its field; std::nullopt keeps the old one. Memos are always
    // carried over, and lastPosition cannot be cleared this way.
    struct Changes {
        std::optional<QList<Bookmark>> bookmarks = {};
        std::optional<QList<Underline>> underlines = {};
        std::optional<QList<Note>> notes = {};
        std::optional<QList<DeletionRecord>> deletedItems = {};
        std::optional<QList<ReadingMark>> readingMarks = {};
        std::optional<ReadingPosition> lastPosition = {};
        std::optional<double> fontSize = {};
    };
    // data.copyWith({.notes = notes, .deletedItems = deletions})
    ProfileData copyWith(Changes changes) const;

    static ProfileData fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static ProfileData fromJson(const J &json);
    // The data stored as JSON text, in one pass of the fast parser (the careful one gives its
    // verdict on text the fast one refuses). Fails as fromJson(json::parse(utf8)) would.
    static ProfileData parse(const QByteArray &utf8, const QString &source = {});
    Json toJson() const;

    bool operator==(const ProfileData &) const = default;
};

} // namespace ostrel
