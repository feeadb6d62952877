/*
 * Creates, updates and converts reader profiles. create fills any missing option from one fresh id
 * and a single reading of the current time. copyWith edits a copy, never the profile itself.
 * fromJson and toJson map each field to a JSON key of the same name through the json helpers.
 */
#include "app/models/user_profile.h"
#include "app/core/json.h"

#include "app/core/ids.h"
#include "app/models/record_json.h"

namespace ostrel {

UserProfile UserProfile::create(QString name, std::optional<QString> avatarColor)
{
    // Passes empty Options, so the id and both times are generated.
    return create(std::move(name), std::move(avatarColor), Options{});
}

UserProfile UserProfile::create(QString name, std::optional<QString> avatarColor, Options options)
{
    // The time is read once, so a new profile's createdAt and lastUsedAt are equal when neither is
    // given.
    const Timestamp now = Timestamp::now();
    // The braces fill fields in declaration order (id, name, avatarColor, createdAt, lastUsedAt,
    // then the three link fields), so reordering the struct would silently misassign these values.
    return {options.id ? *options.id : newId(),
            std::move(name),
            std::move(avatarColor),
            options.createdAt.value_or(now),
            options.lastUsedAt.value_or(now),
            std::move(options.linkedAccountId),
            std::move(options.linkedAccountEmail),
            options.linkedAt};
}

UserProfile UserProfile::copyWith(Changes changes) const
{
    // A copy of this profile, so the original stays unchanged.
    UserProfile out = *this;
    if (changes.name)
        out.name = std::move(*changes.name);
    if (changes.lastUsedAt)
        out.lastUsedAt = *changes.lastUsedAt;
    if (changes.linkedAccountId)
        out.linkedAccountId = std::move(changes.linkedAccountId);
    if (changes.linkedAccountEmail)
        out.linkedAccountEmail = std::move(changes.linkedAccountEmail);
    if (changes.linkedAt)
        out.linkedAt = changes.linkedAt;
    return out;
}

UserProfile UserProfile::fromJson(const Json &json)
{
    // The values follow the struct's field order, as in create; required keys use req helpers,
    // nullable ones opt helpers.
    return {json::reqString(json, "id"),
            json::reqString(json, "name"),
            json::optString(json, "avatarColor"),
            json::reqTime(json, "createdAt"),
            json::reqTime(json, "lastUsedAt"),
            json::optString(json, "linkedAccountId"),
            json::optString(json, "linkedAccountEmail"),
            json::optTime(json, "linkedAt")};
}

Json UserProfile::toJson() const
{
    Json out = Json::object();
    out["id"] = ss(id);
    out["name"] = ss(name);
    out["avatarColor"] = json::orNull(avatarColor);
    out["createdAt"] = json::timeJson(createdAt);
    out["lastUsedAt"] = json::timeJson(lastUsedAt);
    out["linkedAccountId"] = json::orNull(linkedAccountId);
    out["linkedAccountEmail"] = json::orNull(linkedAccountEmail);
    out["linkedAt"] = json::timeOrNull(linkedAt);
    return out;
}

} // namespace ostrel
