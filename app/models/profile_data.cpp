/*
 * Copies, reads and writes a profile's data. copyWith lays the given changes over a copy, one
 * template reads the fields from either JSON type, toJson writes every key, and parse tries the
 * fast parser first.
 */
#include "app/models/profile_data.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

namespace ostrel {

namespace {
template <class T>
void replaceIfGiven(T &field, std::optional<T> &given)
{
    // The given value is moved out, which is why copyWith takes its Changes by value.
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
    // The optional itself is moved in, because both sides are optionals; an empty one never gets
    // here.
    if (changes.lastPosition)
        out.lastPosition = std::move(changes.lastPosition);
    replaceIfGiven(out.fontSize, changes.fontSize);
    return out;
}

template <class J>
static ProfileData parseProfileData(const J &json)
{
    ProfileData out;
    out.bookmarks = json::optRecordList<Bookmark>(json, "bookmarks");
    out.underlines = json::optRecordList<Underline>(json, "underlines");
    out.memos = json::optRecordList<VerseMemo>(json, "memos");
    out.notes = json::optRecordList<Note>(json, "notes");
    out.deletedItems = json::optRecordList<DeletionRecord>(json, "deletedItems");
    out.readingMarks = json::optRecordList<ReadingMark>(json, "readingMarks");
    // lastPosition stays empty unless json::optObject yields an object, and a fontSize that
    // optDouble does not yield falls back to defaultFontSize.
    if (const auto position = json::optObject(json, "lastPosition"))
        out.lastPosition = ReadingPosition::fromJson(*position);
    out.fontSize = json::optDouble(json, "fontSize").value_or(ProfileData::defaultFontSize);
    return out;
}

ProfileData ProfileData::fromJson(const Json &json)
{
    return parseProfileData(json);
}

template <std::same_as<FastJson> J>
ProfileData ProfileData::fromJson(const J &json)
{
    return parseProfileData(json);
}
// Explicit instantiation: the template is defined only in this file, so other files link against
// this copy.
template ProfileData ProfileData::fromJson<FastJson>(const FastJson &);

Json ProfileData::toJson() const
{
    Json out = Json::object();
    out["bookmarks"] = json::listJson(bookmarks);
    out["underlines"] = json::listJson(underlines);
    out["memos"] = json::listJson(memos);
    out["notes"] = json::listJson(notes);
    out["deletedItems"] = json::listJson(deletedItems);
    out["readingMarks"] = json::listJson(readingMarks);
    // The key is always written, as null when there is no position.
    out["lastPosition"] = lastPosition ? lastPosition->toJson() : Json(nullptr);
    out["fontSize"] = fontSize;
    return out;
}

ProfileData ProfileData::parse(const QByteArray &utf8, const QString &source)
{
    std::optional<FastJsonDocument> document;
    try {
        // Only building the fast document is guarded. Text it refuses is parsed again by
        // json::parse, and that result or error is what the caller gets.
        document.emplace(utf8, source);
    } catch (const JsonSyntaxError &) {
        const Json value = json::parse(utf8, source);
        json::requireObject(value, source.toStdString());
        return fromJson(value);
    }
    // This is outside the try, so an error from requireObject or fromJson on the fast path is not
    // caught and handed to the other parser.
    const FastJson root = document->root();
    json::requireObject(root, source.toStdString());
    return fromJson(root);
}

} // namespace ostrel
