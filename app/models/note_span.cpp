/*
 * Reads and writes one style span as JSON, with a single template reader behind both the Json and
 * FastJson entry points.
 */
#include "app/models/note_span.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

template <class J>
static NoteSpan parseNoteSpan(const J &json)
{
    // Missing bounds read as 0, an empty span; a missing "underline" reads as false, while absent
    // colour and size stay unset.
    return {json::optInt32(json, "start").value_or(0), json::optInt32(json, "end").value_or(0),
            json::optBool(json, "underline").value_or(false), json::optInt(json, "colorValue"),
            json::optDouble(json, "fontSize")};
}

NoteSpan NoteSpan::fromJson(const Json &json)
{
    return parseNoteSpan(json);
}

template <std::same_as<FastJson> J>
NoteSpan NoteSpan::fromJson(const J &json)
{
    return parseNoteSpan(json);
}
template NoteSpan NoteSpan::fromJson<FastJson>(const FastJson &);

Json NoteSpan::toJson() const
{
    Json out = Json::object();
    out["start"] = start;
    out["end"] = end;
    out["underline"] = underline;
    if (colorValue)
        out["colorValue"] = *colorValue;
    if (fontSize)
        out["fontSize"] = *fontSize;
    return out;
}

} // namespace ostrel
