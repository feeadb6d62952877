/*
 * Converts photos to and from JSON and applies position and size changes; one template reader
 * serves both the Json and FastJson entry points.
 */
#include "app/models/note_photo.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

NotePhoto NotePhoto::copyWith(const Changes &changes) const
{
    NotePhoto out = *this;
    out.x = changes.x.value_or(x);
    out.y = changes.y.value_or(y);
    out.width = changes.width.value_or(width);
    out.height = changes.height.value_or(height);
    return out;
}

template <class J>
static NotePhoto parseNotePhoto(const J &json)
{
    // A default-built photo supplies the fallbacks, so a missing "x" reads as 0.08 and a missing
    // "width" as 0.7; a missing id or image reads as an empty string.
    const NotePhoto d;
    return {json::optString(json, "id").value_or(QString()),
            json::optDouble(json, "x").value_or(d.x),
            json::optDouble(json, "y").value_or(d.y),
            json::optDouble(json, "width").value_or(d.width),
            json::optDouble(json, "height").value_or(d.height),
            json::optString(json, "dataBase64").value_or(QString())};
}

NotePhoto NotePhoto::fromJson(const Json &json)
{
    return parseNotePhoto(json);
}

template <std::same_as<FastJson> J>
NotePhoto NotePhoto::fromJson(const J &json)
{
    return parseNotePhoto(json);
}
// The explicit instantiation lets other files link to the FastJson reader.
template NotePhoto NotePhoto::fromJson<FastJson>(const FastJson &);

Json NotePhoto::toJson() const
{
    Json out = Json::object();
    out["id"] = ss(id);
    out["x"] = x;
    out["y"] = y;
    out["width"] = width;
    out["height"] = height;
    out["dataBase64"] = ss(dataBase64);
    return out;
}

} // namespace ostrel
