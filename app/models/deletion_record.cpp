/*
 * Reads and writes deletion records, and all three fields are required. One template parser serves
 * both the general Json type and the fast parser's type. The explicit instantiation makes the fast
 * form available to other files, since the template is defined only here.
 */
#include "app/models/deletion_record.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

template <class J>
static DeletionRecord parseDeletionRecord(const J &json)
{
    return {json::reqString(json, "collection"), json::reqString(json, "itemId"), json::reqTime(json, "deletedAt")};
}

DeletionRecord DeletionRecord::fromJson(const Json &json)
{
    return parseDeletionRecord(json);
}

template <std::same_as<FastJson> J>
DeletionRecord DeletionRecord::fromJson(const J &json)
{
    return parseDeletionRecord(json);
}
template DeletionRecord DeletionRecord::fromJson<FastJson>(const FastJson &);

Json DeletionRecord::toJson() const
{
    Json out = Json::object();
    out["collection"] = ss(collection);
    out["itemId"] = ss(itemId);
    out["deletedAt"] = json::timeJson(deletedAt);
    return out;
}

} // namespace ostrel
