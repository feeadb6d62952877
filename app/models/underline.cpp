/*
 * Creates underlines and converts them to and from JSON, with the general and the fast reader
 * sharing one template.
 */
#include "app/models/underline.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/core/ids.h"
#include "app/models/record_json.h"

namespace ostrel {

Underline Underline::create(VerseReference reference, HighlightColor color, std::optional<QString> id,
                            std::optional<Timestamp> createdAt)
{
    // A given id is used as is, else newId() supplies one; a missing createdAt is taken at the
    // call.
    return {id ? *id : newId(), std::move(reference), color, createdAt.value_or(Timestamp::now())};
}

template <class J>
static Underline parseUnderline(const J &json)
{
    // All four fields are required; the color is read by name through highlightColorFromName and
    // written back by highlightColorName in toJson.
    return {json::reqString(json, "id"), VerseReference::fromJson(json::reqObject(json, "reference")),
            highlightColorFromName(json::reqString(json, "color")), json::reqTime(json, "createdAt")};
}

Underline Underline::fromJson(const Json &json)
{
    return parseUnderline(json);
}

template <std::same_as<FastJson> J>
Underline Underline::fromJson(const J &json)
{
    return parseUnderline(json);
}
template Underline Underline::fromJson<FastJson>(const FastJson &);

Json Underline::toJson() const
{
    Json out = Json::object();
    out["id"] = ss(id);
    out["reference"] = reference.toJson();
    out["color"] = ss(highlightColorName(color));
    out["createdAt"] = json::timeJson(createdAt);
    return out;
}

} // namespace ostrel
