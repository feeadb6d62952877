/*
 * Builds a profile's last reading place and converts it to and from JSON, with the general and the
 * fast reader sharing one template.
 */
#include "app/models/reading_position.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

ReadingPosition ReadingPosition::create(QString bookId, int chapter, std::optional<QString> verse,
                                        double scrollOffset, std::optional<Timestamp> timestamp)
{
    // A timestamp not given is taken at the call, so two positions for the same place created at
    // different moments compare unequal.
    return {std::move(bookId), chapter, std::move(verse), scrollOffset, timestamp.value_or(Timestamp::now())};
}

template <class J>
static ReadingPosition parseReadingPosition(const J &json)
{
    // Only bookId, chapter and timestamp are required; a missing scrollOffset reads as 0 and a
    // missing or null verse as none, which toJson writes back as null.
    return {json::reqString(json, "bookId"), json::reqInt32(json, "chapter"), json::optString(json, "verse"),
            json::optDouble(json, "scrollOffset").value_or(0.0), json::reqTime(json, "timestamp")};
}

ReadingPosition ReadingPosition::fromJson(const Json &json)
{
    return parseReadingPosition(json);
}

template <std::same_as<FastJson> J>
ReadingPosition ReadingPosition::fromJson(const J &json)
{
    return parseReadingPosition(json);
}
template ReadingPosition ReadingPosition::fromJson<FastJson>(const FastJson &);

Json ReadingPosition::toJson() const
{
    Json out = Json::object();
    out["bookId"] = ss(bookId);
    out["chapter"] = chapter;
    out["verse"] = json::orNull(verse);
    out["scrollOffset"] = scrollOffset;
    out["timestamp"] = json::timeJson(timestamp);
    return out;
}

} // namespace ostrel
