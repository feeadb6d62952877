/*
 * Makes, reads and writes bookmarks. One template parser serves both the general Json type and the
 * fast parser's type, so both read the same fields the same way.
 */
#include "app/models/bookmark.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/core/ids.h"
#include "app/models/record_json.h"

namespace ostrel {

Bookmark Bookmark::create(VerseReference reference, std::optional<QString> note, std::optional<QString> id,
                          std::optional<Timestamp> createdAt)
{
    // A given id and time are kept, so a bookmark read back keeps its identity; a missing note
    // stays none.
    return {id ? *id : newId(), std::move(reference), createdAt.value_or(Timestamp::now()), std::move(note)};
}

template <class J>
static Bookmark parseBookmark(const J &json)
{
    return {json::reqString(json, "id"), VerseReference::fromJson(json::reqObject(json, "reference")),
            json::reqTime(json, "createdAt"), json::optString(json, "note")};
}

Bookmark Bookmark::fromJson(const Json &json)
{
    return parseBookmark(json);
}

template <std::same_as<FastJson> J>
Bookmark Bookmark::fromJson(const J &json)
{
    return parseBookmark(json);
}
// The template is defined in this file, so its FastJson form must be instantiated here for callers
// elsewhere to link.
template Bookmark Bookmark::fromJson<FastJson>(const FastJson &);

Json Bookmark::toJson() const
{
    Json out = Json::object();
    out["id"] = ss(id);
    out["reference"] = reference.toJson();
    out["createdAt"] = json::timeJson(createdAt);
    // A note that is none is written through orNull rather than being left out.
    out["note"] = json::orNull(note);
    return out;
}

} // namespace ostrel
