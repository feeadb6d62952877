#include "app/models/deletion_record.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

DeletionRecord DeletionRecord::fromJson(const Json &json)
{
    return {json::reqString(json, "collection"), json::reqString(json, "itemId"), json::reqTime(json, "deletedAt")};
}

Json DeletionRecord::toJson() const
{
    Json out = Json::object();
    out["collection"] = ss(collection);
    out["itemId"] = ss(itemId);
    out["deletedAt"] = json::timeJson(deletedAt);
    return out;
}

} // namespace ostrel
