#include "app/models/profile_data.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

namespace {
template <class T>
void replaceIfGiven(T &field, std::optional<T> &given)
{
    if (given)
        field = std::move(*given);
}
} // namespace

ProfileData ProfileData::copyWith(Changes changes) const
{
    ProfileData out = *this;
    replaceIfGiven(out.bookmarks, changes.bookmarks);
    replaceIfGiven(out.underlines, changes.underlines);
    replaceIfGiven(out.notes, changes.notes);
    replaceIfGiven(out.deletedItems, changes.deletedItems);
    replaceIfGiven(out.readingMarks, changes.readingMarks);
    if (changes.lastPosition)
        out.lastPosition = std::move(changes.lastPosition);
    replaceIfGiven(out.fontSize, changes.fontSize);
    return out;
}

ProfileData ProfileData::fromJson(const Json &json)
{
    ProfileData out;
    out.bookmarks = json::optRecordList<Bookmark>(json, "bookmarks");
    out.underlines = json::optRecordList<Underline>(json, "underlines");
    out.memos = json::optRecordList<VerseMemo>(json, "memos");
    out.notes = json::optRecordList<Note>(json, "notes");
    out.deletedItems = json::optRecordList<DeletionRecord>(json, "deletedItems");
    out.readingMarks = json::optRecordList<ReadingMark>(json, "readingMarks");
    if (const Json *position = json::optObject(json, "lastPosition"))
        out.lastPosition = ReadingPosition::fromJson(*position);
    out.fontSize = json::optDouble(json, "fontSize").value_or(defaultFontSize);
    return out;
}

Json ProfileData::toJson() const
{
    Json out = Json::object();
    out["bookmarks"] = json::listJson(bookmarks);
    out["underlines"] = json::listJson(underlines);
    out["memos"] = json::listJson(memos);
    out["notes"] = json::listJson(notes);
    out["deletedItems"] = json::listJson(deletedItems);
    out["readingMarks"] = json::listJson(readingMarks);
    out["lastPosition"] = lastPosition ? lastPosition->toJson() : Json(nullptr);
    out["fontSize"] = fontSize;
    return out;
}

} // namespace ostrel
