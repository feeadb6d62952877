#include "app/models/underline.h"
#include "app/core/json.h"

#include "app/core/ids.h"
#include "app/models/record_json.h"

namespace ostrel {

Underline Underline::create(VerseReference reference, HighlightColor color, std::optional<QString> id,
                            std::optional<Timestamp> createdAt)
{
    return {id ? *id : newId(), std::move(reference), color, createdAt.value_or(Timestamp::now())};
}

Underline Underline::fromJson(const Json &json)
{
    return {json::reqString(json, "id"), VerseReference::fromJson(json::reqObject(json, "reference")),
            highlightColorFromName(json::reqString(json, "color")), json::reqTime(json, "createdAt")};
}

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
