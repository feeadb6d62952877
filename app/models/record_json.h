#pragma once

// JSON glue shared by the user-data records: times as ISO-8601 text, small integers,
// and lists of records written and read item by item.

#include "app/core/json.h"
#include "app/core/timestamp.h"

#include <QList>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::json {

// A time text read under `key`; a malformed text throws TimestampFormatError naming the key.
inline Timestamp timeAt(const QString &text, std::string_view key)
{
    try {
        return Timestamp::parse(text);
    } catch (const TimestampFormatError &) {
        throw TimestampFormatError(text, std::string(key));
    }
}

// A required time text; a malformed text throws TimestampFormatError.
template <class J>
Timestamp reqTime(const J &obj, std::string_view key)
{
    return timeAt(reqString(obj, key), key);
}

// An optional time: absent or null gives none, any other non-text throws JsonTypeError.
template <class J>
std::optional<Timestamp> optTime(const J &obj, std::string_view key)
{
    const std::optional<QString> text = optString(obj, key);
    if (!text)
        return std::nullopt;
    return timeAt(*text, key);
}

inline Json timeJson(const Timestamp &t) { return ss(t.toIso8601()); }
inline Json timeOrNull(const std::optional<Timestamp> &t) { return t ? timeJson(*t) : Json(nullptr); }

// Offsets, chapters and such are plain ints: a stored value outside that range is a type error
// rather than a silently wrapped number.
inline int checkedInt(qint64 value, std::string_view key)
{
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw JsonTypeError(std::string(key), "an integer within 32 bits");
    return int(value);
}

template <class J>
int reqInt32(const J &obj, std::string_view key)
{
    return checkedInt(reqInt(obj, key), key);
}

template <class J>
std::optional<int> optInt32(const J &obj, std::string_view key)
{
    const std::optional<qint64> v = optInt(obj, key);
    if (!v)
        return std::nullopt;
    return checkedInt(*v, key);
}

// Every item written by its own toJson().
template <class T>
Json listJson(const QList<T> &items)
{
    Json out = Json::array();
    for (const T &item : items)
        out.push_back(item.toJson());
    return out;
}

// An optional array of record objects: absent or null gives an empty list.
template <class T, class J>
QList<T> optRecordList(const J &obj, std::string_view key)
{
    const auto array = optArray(obj, key);
    if (!array)
        return {};
    return parseList<T>(*array, key, [](const J &item) { return T::fromJson(item); });
}

} // namespace ostrel::json
