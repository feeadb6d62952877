#pragma once

#include "app/core/json_types.h"
#include "app/core/timestamp.h"
#include "app/models/handwriting.h"
#include "app/models/note_parts.h"
#include "app/models/note_photo.h"
#include "app/models/note_span.h"
#include "app/models/verse_reference.h"

#include <concepts>
#include <QList>
#include <QString>

#include <optional>

namespace ostrel {

// One note: a sheet of text (its first line serves as the title) with styled spans, and
// optional ink and photos on the same page.
struct Note {
    QString id;
    QString title;
    QString content;
    std::optional<QList<VerseReference>> linkedVerses; // none is written as null
    QList<NoteSpan> spans;
    // Read from the stored profile on first use (note_parts.h); they behave as a
    // std::optional<Handwriting> and a QList<NotePhoto>.
    NoteInk ink;       // "ink" is written only when set
    NotePhotos photos; // "photos" is written only when not empty
    Timestamp createdAt;
    Timestamp updatedAt;

    // True when there is ink with at least one point.
    bool hasHandwriting() const { return ink && !ink->isEmpty(); }

    struct Options {
        std::optional<QString> id = {}; // a new UUID when none
        std::optional<QList<VerseReference>> linkedVerses = {};
        QList<NoteSpan> spans = {};
        std::optional<Handwriting> ink = {};
        QList<NotePhoto> photos = {};
        std::optional<Timestamp> createdAt = {}; // now when none
        std::optional<Timestamp> updatedAt = {}; // now when none
    };
    // Note::create(content, title, {.linkedVerses = refs})
    static Note create(QString content, QString title);
    static Note create(QString content, QString title, Options options);

    // A copy with the same id and createdAt and updatedAt set to now.
    // ink: std::nullopt keeps the old ink; a std::optional<Handwriting> holding ink replaces it;
    //      an empty std::optional<Handwriting>{} removes it.
    // linkedVerses, photos: std::nullopt keeps the old value.
    Note copyWith(QString newTitle, QString newContent, QList<NoteSpan> newSpans,
                  std::optional<std::optional<Handwriting>> newInk = std::nullopt,
                  std::optional<QList<VerseReference>> newLinkedVerses = std::nullopt,
                  std::optional<QList<NotePhoto>> newPhotos = std::nullopt) const;

    static Note fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static Note fromJson(const J &json);
    Json toJson() const;
    // The same without "ink" and "photos", which the store keeps apart from the rest.
    Json toJsonWithoutInkAndPhotos() const;

    bool operator==(const Note &) const = default;
};

} // namespace ostrel
