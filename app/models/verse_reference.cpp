/*
 * Builds a verse reference's text id and converts it to and from JSON. Json and FastJson share one
 * parser.
 */
#include "app/models/verse_reference.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

QString VerseReference::id() const
{
    // For example, "gen", 1, "16-17" gives "gen:1:16-17". The verse label is kept whole, so a
    // bridge differs from its first verse.
    return bookId + u':' + QString::number(chapter) + u':' + verse;
}

template <class J>
static VerseReference parseVerseReference(const J &json)
{
    // The chapter must read as a 32-bit integer.
    return {json::reqString(json, "bookId"), json::reqInt32(json, "chapter"), json::reqString(json, "verse")};
}

VerseReference VerseReference::fromJson(const Json &json)
{
    return parseVerseReference(json);
}

template <std::same_as<FastJson> J>
VerseReference VerseReference::fromJson(const J &json)
{
    return parseVerseReference(json);
}
// Explicit instantiation, because the template is defined only in this file.
template VerseReference VerseReference::fromJson<FastJson>(const FastJson &);

Json VerseReference::toJson() const
{
    Json out = Json::object();
    out["bookId"] = ss(bookId);
    // The chapter is written as a JSON number, and the verse stays a string even when it is all
    // digits.
    out["chapter"] = chapter;
    out["verse"] = ss(verse);
    return out;
}

} // namespace ostrel
