#include "app/models/verse_memo.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

VerseMemo VerseMemo::fromJson(const Json &json)
{
    return {json::reqString(json, "id"), VerseReference::fromJson(json::reqObject(json, "reference")),
            json::reqString(json, "content"), json::reqTime(json, "createdAt"), json::reqTime(json, "updatedAt")};
}

Json VerseMemo::toJson() const
{
    Json out = Json::object();
    out["id"] = ss(id);
    out["reference"] = reference.toJson();
    out["content"] = ss(content);
    out["createdAt"] = json::timeJson(createdAt);
    out["updatedAt"] = json::timeJson(updatedAt);
    return out;
}

} // namespace ostrel
