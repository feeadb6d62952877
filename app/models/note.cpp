/*
 * Makes, changes, reads and writes notes. create fills in a new id and the current time where the
 * options leave them out. copyWith replaces the text parts and stamps a new update time. One
 * template parser reads both JSON types, and one writer produces either the full form or a form
 * without ink and photos.
 */
#include "app/models/note.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/core/ids.h"
#include "app/models/record_json.h"

namespace ostrel {

Note Note::create(QString content, QString title)
{
    // This is the same as create with no options: a new id, and both times set to now.
    return create(std::move(content), std::move(title), Options{});
}

Note Note::create(QString content, QString title, Options options)
{
    // One clock reading serves both times, so a new note's createdAt equals its updatedAt unless
    // either is given.
    const Timestamp now = Timestamp::now();
    return {options.id ? *options.id : newId(),
            std::move(title),
            std::move(content),
            std::move(options.linkedVerses),
            std::move(options.spans),
            std::move(options.ink),
            std::move(options.photos),
            options.createdAt.value_or(now),
            options.updatedAt.value_or(now)};
}

// Title, content and spans are always replaced. For ink, the outer optional says whether to change
// it: an inner none removes the ink, and no argument keeps it.
Note Note::copyWith(QString newTitle, QString newContent, QList<NoteSpan> newSpans,
                    std::optional<std::optional<Handwriting>> newInk,
                    std::optional<QList<VerseReference>> newLinkedVerses,
                    std::optional<QList<NotePhoto>> newPhotos) const
{
    Note out = *this;
    out.title = std::move(newTitle);
    out.content = std::move(newContent);
    out.spans = std::move(newSpans);
    if (newInk)
        out.ink = std::move(*newInk);
    if (newLinkedVerses)
        out.linkedVerses = std::move(newLinkedVerses);
    if (newPhotos)
        out.photos = std::move(*newPhotos);
    // Every copyWith counts as an edit, even one that passes the same values.
    out.updatedAt = Timestamp::now();
    return out;
}

template <class J>
static Note parseNote(const J &json)
{
    Note out;
    out.id = json::reqString(json, "id");
    out.title = json::reqString(json, "title");
    out.content = json::reqString(json, "content");
    // Only an array under "linkedVerses" sets the list; otherwise it stays none.
    if (json::optArray(json, "linkedVerses"))
        out.linkedVerses = json::optRecordList<VerseReference>(json, "linkedVerses");
    out.spans = json::optRecordList<NoteSpan>(json, "spans");
    if (const auto ink = json::optObject(json, "ink"))
        out.ink = Handwriting::fromJson(*ink);
    out.photos = json::optRecordList<NotePhoto>(json, "photos");
    out.createdAt = json::reqTime(json, "createdAt");
    out.updatedAt = json::reqTime(json, "updatedAt");
    return out;
}

Note Note::fromJson(const Json &json)
{
    return parseNote(json);
}

template <std::same_as<FastJson> J>
Note Note::fromJson(const J &json)
{
    return parseNote(json);
}
template Note Note::fromJson<FastJson>(const FastJson &);

namespace {

// One field order for both forms: ink and photos, when written, stand before the times.
Json noteJson(const Note &note, bool withInkAndPhotos)
{
    Json out = Json::object();
    out["id"] = ss(note.id);
    out["title"] = ss(note.title);
    out["content"] = ss(note.content);
    // A verse list that is none is written as null, not as an empty array.
    out["linkedVerses"] = note.linkedVerses ? json::listJson(*note.linkedVerses) : Json(nullptr);
    out["spans"] = json::listJson(note.spans);
    // When not requested, or when there is nothing to write, ink and photos are left out entirely
    // rather than written as null.
    if (withInkAndPhotos && note.ink)
        out["ink"] = note.ink->toJson();
    if (withInkAndPhotos && !note.photos.isEmpty())
        out["photos"] = json::listJson(note.photos.get());
    out["createdAt"] = json::timeJson(note.createdAt);
    out["updatedAt"] = json::timeJson(note.updatedAt);
    return out;
}

} // namespace

Json Note::toJson() const
{
    return noteJson(*this, true);
}

Json Note::toJsonWithoutInkAndPhotos() const
{
    // Uses the same fields and order as toJson, with ink and photos left out.
    return noteJson(*this, false);
}

} // namespace ostrel
