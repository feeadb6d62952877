/*
 * Turns a StoredSession into the JSON a session store keeps and back, and gives the SessionStore
 * interface its out-of-line destructor.
 */
#include "app/platform/cloud/session_store.h"
#include "app/core/json.h"

namespace ostrel {

SessionStore::~SessionStore() = default;

Json StoredSession::toJson() const
{
    Json providers = Json::array();
    for (const QString &id : user.providerIds)
        providers.push_back(ss(id));
    Json out = Json::object();
    out["refreshToken"] = ss(refreshToken);
    out["uid"] = ss(user.uid);
    out["email"] = json::orNull(user.email);
    out["displayName"] = json::orNull(user.displayName);
    out["emailVerified"] = user.emailVerified;
    out["isAnonymous"] = user.isAnonymous;
    out["providerIds"] = std::move(providers);
    return out;
}

StoredSession StoredSession::fromJson(const Json &json)
{
    json::requireObject(json, "session");
    StoredSession out;
    // Only the refresh token and uid are required; an entry without the two flags still loads,
    // with both false.
    out.refreshToken = json::reqString(json, "refreshToken");
    out.user.uid = json::reqString(json, "uid");
    out.user.email = json::optString(json, "email");
    out.user.displayName = json::optString(json, "displayName");
    out.user.emailVerified = json::optBool(json, "emailVerified").value_or(false);
    out.user.isAnonymous = json::optBool(json, "isAnonymous").value_or(false);
    // A missing list gives no provider ids, while any element that is not a string throws and
    // rejects the whole entry.
    if (const Json *providers = json::optArray(json, "providerIds")) {
        for (const Json &id : *providers) {
            if (!id.is_string())
                throw JsonTypeError("providerIds[]", "a string");
            out.user.providerIds.append(qs(id.get<std::string>()));
        }
    }
    return out;
}

} // namespace ostrel
