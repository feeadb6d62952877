/*
 * Converts local reading records to the cloud database's value forms and back: verse references as
 * maps, note ink whose points switch between arrays and maps, whole JSON trees as cloud values,
 * and times read with a fallback. The field readers share presentField and typedField. An absent
 * or null field reads as none. A field of the wrong kind throws StoredDataError through
 * wrongField, which referenceFromCloud catches and turns into none. isDocumentOf and isDocumentId
 * check that a path names exactly one document directly inside a collection.
 */
#include "app/services/cloud/user_cloud_layout.h"
#include "app/core/json.h"

#include "app/core/clock.h"
#include "app/core/debug_log.h"

#include <limits>

namespace ostrel {

namespace {

// The message joins the key, the expected wording and the found value's kindName, and the key is
// also the error's first argument. Example: a chapter stored as text gives `cloud field "chapter"
// must be an integer, not …`, ending with that kind's own name.
[[noreturn]] void wrongField(const QString &key, const char *expected, const CloudValue &found)
{
    const QString message =
        QStringLiteral("cloud field \"%1\" must be %2, not %3").arg(key, QLatin1String(expected), found.kindName());
    throw StoredDataError(key.toStdString(), message.toStdString());
}

// Absent and null are treated the same, so callers never receive a null CloudValue. The pointer
// points into the map and stays valid only while the map is unchanged.
const CloudValue *presentField(const CloudValue::Map &fields, const QString &key)
{
    const auto found = fields.constFind(key);
    if (found == fields.cend() || found->isNull())
        return nullptr;
    return &*found;
}

// The field when present and not null; a value of another kind throws.
const CloudValue *typedField(const CloudValue::Map &fields, const QString &key, CloudValue::Kind kind,
                             const char *expected)
{
    // The kind is checked only on a value that is present; a null or missing field returns nullptr
    // without throwing.
    const CloudValue *value = presentField(fields, key);
    if (value && value->kind() != kind)
        wrongField(key, expected, *value);
    return value;
}

// The point array [x, y, pressure] as the map the cloud keeps; pressure only when given.
Json pointToMap(const Json &point)
{
    // Anything that is not an array of at least two entries is returned unchanged. Example: [3, 4,
    // 0.5] becomes {"x":3,"y":4,"pressure":0.5}, and [3, 4] gets no pressure key.
    if (!point.is_array() || point.size() < 2)
        return point;
    Json out = Json::object();
    out["x"] = point[0];
    out["y"] = point[1];
    if (point.size() > 2)
        out["pressure"] = point[2];
    return out;
}

// And back: [x, y] followed by pressure when present and not null; a point that is not a
// map is kept as it is.
Json pointFromMap(const Json &point)
{
    // A map missing "x" or "y" still gives a two-entry array, with null in that slot.
    if (!point.is_object())
        return point;
    const auto value = [&point](const char *key) {
        const auto found = point.find(key);
        return found == point.end() ? Json(nullptr) : *found;
    };
    Json out = Json::array({value("x"), value("y")});
    // A null pressure is dropped, so {"x":3,"y":4,"pressure":null} gives [3, 4], the same as a
    // point stored without pressure.
    const Json pressure = value("pressure");
    if (!pressure.is_null())
        out.push_back(pressure);
    return out;
}

// Applies `convert` to every point of every stroke map of an ink JSON object.
template <class Convert>
void convertPoints(Json &ink, Convert convert)
{
    // A missing or non-array "strokes", a stroke that is not an object, and missing or non-array
    // "points" are all skipped without error; only the points are rewritten, in place.
    const auto strokes = ink.find("strokes");
    if (strokes == ink.end() || !strokes->is_array())
        return;
    for (Json &stroke : *strokes) {
        if (!stroke.is_object())
            continue;
        const auto points = stroke.find("points");
        if (points == stroke.end() || !points->is_array())
            continue;
        for (Json &point : *points)
            point = convert(point);
    }
}

} // namespace

bool isSyncedItemCollection(const QString &collection)
{
    // Only the four item collections qualify; readingMarks and deletions do not, so no deletion
    // record can name them.
    return collection == cloudcollection::bookmarks || collection == cloudcollection::underlines ||
           collection == cloudcollection::memos || collection == cloudcollection::notes;
}

bool isDocumentId(const QString &id)
{
    // An empty id, "." or ".." would not name a document in the collection, and "a/b" would reach
    // a nested path, so all of these are rejected.
    return !id.isEmpty() && !id.contains(u'/') && id != u"." && id != u"..";
}

CloudValue referenceToCloud(const VerseReference &reference)
{
    // The chapter is widened to qint64 so it is stored as a database integer, which
    // referenceFromCloud requires when reading it back.
    return CloudValue::Map{
        {QStringLiteral("bookId"), reference.bookId},
        {QStringLiteral("chapter"), qint64(reference.chapter)},
        {QStringLiteral("verse"), reference.verse},
    };
}

std::optional<VerseReference> referenceFromCloud(const CloudValue &value)
{
    // A value that is not a map returns none without a log line; only maps with bad fields are
    // logged.
    if (!value.isMap())
        return std::nullopt;
    const CloudValue::Map &fields = value.asMap();
    // The try turns a StoredDataError from any missing or wrong-kind field into a logged none, so
    // one bad reference gives none instead of an exception.
    try {
        const auto field = [&](const QString &key, CloudValue::Kind kind, const char *expected) -> const CloudValue & {
            const CloudValue *found = typedField(fields, key, kind, expected);
            // A missing or null field is reported as a wrong kind, using a default CloudValue's
            // kindName as the found kind.
            if (!found)
                wrongField(key, expected, CloudValue());
            return *found;
        };
        VerseReference out;
        out.bookId = field(QStringLiteral("bookId"), CloudValue::Kind::string, "a text").asString();
        const qint64 chapter = field(QStringLiteral("chapter"), CloudValue::Kind::integer, "an integer").asInteger();
        // A chapter that does not fit in int, such as 2147483648, throws here and is caught below,
        // so it never gets truncated into a wrong chapter.
        if (chapter < std::numeric_limits<int>::min() || chapter > std::numeric_limits<int>::max())
            throw StoredDataError("chapter", "cloud field \"chapter\" must be an integer within 32 bits");
        out.chapter = int(chapter);
        out.verse = field(QStringLiteral("verse"), CloudValue::Kind::string, "a text").asString();
        return out;
    } catch (const StoredDataError &e) {
        debugLog(QStringLiteral("Failed to parse reference: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

CloudValue inkToCloud(const std::optional<Handwriting> &ink)
{
    // No ink is stored as a map with an empty strokes array, and inkFromCloud reads that back as
    // none, so "no ink" survives a round trip.
    if (!ink)
        return CloudValue::Map{{QStringLiteral("strokes"), CloudValue::Array{}}};
    Json json = ink->toJson();
    // Points are reshaped after toJson, so the local JSON keeps its array points and only the
    // cloud copy uses maps.
    convertPoints(json, pointToMap);
    return cloudFromJson(json);
}

std::optional<Handwriting> inkFromCloud(const CloudValue &value)
{
    if (!value.isMap())
        return std::nullopt;
    const CloudValue::Map &fields = value.asMap();
    const CloudValue *strokes = presentField(fields, QStringLiteral("strokes"));
    // A missing or null strokes field and an empty strokes array both mean no ink. A strokes value
    // that is not an array goes on to Handwriting::fromJson.
    if (!strokes || (strokes->isArray() && strokes->asArray().isEmpty()))
        return std::nullopt;
    // Any timestamp inside the ink becomes ISO-8601 text here, and the points are turned back into
    // arrays before parsing.
    Json json = jsonFromCloud(value);
    convertPoints(json, pointFromMap);
    return Handwriting::fromJson(json);
}

CloudValue cloudFromJson(const Json &value)
{
    // Objects and arrays are converted recursively. JSON null and any other type become a null
    // CloudValue.
    switch (value.type()) {
    case Json::value_t::object: {
        CloudValue::Map out;
        for (auto it = value.begin(); it != value.end(); ++it)
            out.insert(qs(it.key()), cloudFromJson(it.value()));
        return out;
    }
    case Json::value_t::array: {
        CloudValue::Array out;
        out.reserve(qsizetype(value.size()));
        for (const Json &item : value)
            out.append(cloudFromJson(item));
        return out;
    }
    case Json::value_t::string:
        return qs(value.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<qint64>();
    case Json::value_t::number_unsigned:
        // Unsigned JSON integers are stored as signed 64-bit integers, because CloudValue has a
        // single integer kind.
        return qint64(value.get<quint64>());
    case Json::value_t::number_float:
        return value.get<double>();
    default:
        return nullptr;
    }
}

Json jsonFromCloud(const CloudValue &value)
{
    switch (value.kind()) {
    case CloudValue::Kind::boolean:
        return value.asBool();
    case CloudValue::Kind::integer:
        return value.asInteger();
    case CloudValue::Kind::real:
        return value.asDouble();
    case CloudValue::Kind::string:
        return ss(value.asString());
    case CloudValue::Kind::timestamp:
        // JSON has no timestamp type, so a timestamp becomes local ISO-8601 text, which cloudTime
        // can parse back.
        return ss(value.asTimestamp().toLocal().toIso8601());
    case CloudValue::Kind::map: {
        Json out = Json::object();
        const CloudValue::Map &map = value.asMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            out[ss(it.key())] = jsonFromCloud(*it);
        return out;
    }
    case CloudValue::Kind::array: {
        Json out = Json::array();
        for (const CloudValue &item : value.asArray())
            out.push_back(jsonFromCloud(item));
        return out;
    }
    default:
        // Null and any kind not listed above become JSON null.
        return nullptr;
    }
}

Timestamp cloudTime(const CloudValue::Map &fields, const QString &key, std::optional<Timestamp> fallback)
{
    // The checks run in order: a timestamp first, then text parsed as ISO-8601. Unparsable text
    // and every other kind fall through to the fallback.
    const auto found = fields.constFind(key);
    if (found != fields.cend()) {
        if (found->kind() == CloudValue::Kind::timestamp)
            return found->asTimestamp().toLocal();
        if (found->kind() == CloudValue::Kind::string) {
            try {
                return Timestamp::parse(found->asString()).toLocal();
            } catch (const TimestampFormatError &) {
            }
        }
    }
    // With no fallback the current clock time is used, so two reads of the same bad field can give
    // different times.
    return fallback ? *fallback : Clock::instance().now();
}

std::optional<QString> cloudText(const CloudValue::Map &fields, const QString &key)
{
    const CloudValue *value = typedField(fields, key, CloudValue::Kind::string, "a text");
    return value ? std::optional(value->asString()) : std::nullopt;
}

std::optional<bool> cloudFlag(const CloudValue::Map &fields, const QString &key)
{
    const CloudValue *value = typedField(fields, key, CloudValue::Kind::boolean, "a flag");
    return value ? std::optional(value->asBool()) : std::nullopt;
}

const CloudValue::Array *cloudArray(const CloudValue::Map &fields, const QString &key)
{
    const CloudValue *value = typedField(fields, key, CloudValue::Kind::array, "an array");
    return value ? &value->asArray() : nullptr;
}

bool UserCloudLayout::isDocumentOf(const QString &collection, const QString &path) const
{
    // The prefix includes the trailing slash, so "users/u/notesX/1" is not inside "notes".
    // Examples: "users/u/notes/a" matches, while "users/u/notes/a/b" and "users/u/notes/" fail the
    // id check.
    const QString prefix = this->collection(collection) + u'/';
    return path.startsWith(prefix) && isDocumentId(path.mid(prefix.size()));
}

} // namespace ostrel
