/*
 * Reads and writes verse memos as JSON. One template parser serves both the Json and the FastJson
 * overloads, so both read the same keys.
 */
#include "app/models/verse_memo.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

template <class J>
static VerseMemo parseVerseMemo(const J &json)
{
    // Fields are given in declaration order: id, reference, content, createdAt, updatedAt.
    return {json::reqString(json, "id"), VerseReference::fromJson(json::reqObject(json, "reference")),
            json::reqString(json, "content"), json::reqTime(json, "createdAt"), json::reqTime(json, "updatedAt")};
}

VerseMemo VerseMemo::fromJson(const Json &json)
{
    return parseVerseMemo(json);
}

template <std::same_as<FastJson> J>
VerseMemo VerseMemo::fromJson(const J &json)
{
    return parseVerseMemo(json);
}
// The template member is defined only here, so this explicit instantiation is what callers with
// FastJson link to.
template VerseMemo VerseMemo::fromJson<FastJson>(const FastJson &);

Json VerseMemo::toJson() const
{
    Json out = Json::object();
    out["id"] = ss(id);
    // The reference is a nested object, as reqObject expects on reading.
    out["reference"] = reference.toJson();
    out["content"] = ss(content);
    out["createdAt"] = json::timeJson(createdAt);
    out["updatedAt"] = json::timeJson(updatedAt);
    return out;
}

} // namespace ostrel
