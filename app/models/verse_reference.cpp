#include "app/models/verse_reference.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

QString VerseReference::id() const
{
    return bookId + u':' + QString::number(chapter) + u':' + verse;
}

VerseReference VerseReference::fromJson(const Json &json)
{
    return {json::reqString(json, "bookId"), json::reqInt32(json, "chapter"), json::reqString(json, "verse")};
}

Json VerseReference::toJson() const
{
    Json out = Json::object();
    out["bookId"] = ss(bookId);
    out["chapter"] = chapter;
    out["verse"] = ss(verse);
    return out;
}

} // namespace ostrel
