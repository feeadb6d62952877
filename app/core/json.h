#pragma once

// Strict access to decoded JSON objects. Every reader of a stored or shipped record goes
// through these helpers, so a missing key or a wrong type always fails the same way.
//
// Required getters throw JsonTypeError when the key is absent or holds another type.
// Optional getters give std::nullopt when the key is absent or null, and throw on any
// other type. Integers reject 1.0; floating numbers accept integers.

#include "app/core/json_types.h"
#include "app/core/stored_data_error.h"

#include <QString>
#include <QList>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace ostrel {


// A missing key or a value of another type than the reader needs.
class JsonTypeError : public StoredDataError {
public:
    JsonTypeError(const std::string &key, const std::string &expected);
};

inline QString qs(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string ss(const QString &s) { return s.toStdString(); }

namespace json {

template <class J>
const J &requireObject(const J &value, const std::string &what)
{
    if (!value.is_object())
        throw JsonTypeError(what, "an object");
    return value;
}

namespace detail {
// The fast parser's views (fast_json.h) are values; the library's nodes are found by address.
template <class J>
constexpr bool isView = std::is_same_v<J, FastJson>;

// The value under the key: a pointer into the document, or for a view an optional view.
template <class J>
auto find(const J &obj, std::string_view key)
{
    if (!obj.is_object())
        throw JsonTypeError(std::string(key), "a field of an object");
    if constexpr (isView<J>) {
        return obj.field(key);
    } else {
        auto it = obj.find(key);
        return it == obj.end() ? static_cast<const J *>(nullptr) : &*it;
    }
}

template <class J>
QString text(const J &v)
{
    if constexpr (isView<J>)
        return v.text();
    else
        return qs(v.template get_ref<const std::string &>());
}
template <class J>
qint64 integer(const J &v)
{
    if constexpr (isView<J>)
        return v.integer();
    else
        return v.template get<qint64>();
}
template <class J>
double number(const J &v)
{
    if constexpr (isView<J>)
        return v.number();
    else
        return v.template get<double>();
}
template <class J>
bool boolean(const J &v)
{
    if constexpr (isView<J>)
        return v.boolean();
    else
        return v.template get<bool>();
}
// What a required object or array getter gives: a reference into the document, or a view.
template <class J>
using Held = std::conditional_t<isView<J>, J, const J &>;
} // namespace detail

template <class J>
bool has(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    return v && !v->is_null();
}

// Text
template <class J>
std::optional<QString> optString(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        throw JsonTypeError(std::string(key), "a string");
    return detail::text(*v);
}

template <class J>
QString reqString(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || !v->is_string())
        throw JsonTypeError(std::string(key), "a string");
    return detail::text(*v);
}

// Integer (no decimal point, no exponent)
template <class J>
std::optional<qint64> optInt(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_number_integer())
        throw JsonTypeError(std::string(key), "an integer");
    return detail::integer(*v);
}

template <class J>
qint64 reqInt(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || !v->is_number_integer())
        throw JsonTypeError(std::string(key), "an integer");
    return detail::integer(*v);
}

// Floating number (integers accepted)
template <class J>
std::optional<double> optDouble(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_number())
        throw JsonTypeError(std::string(key), "a number");
    return detail::number(*v);
}

template <class J>
double reqDouble(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || !v->is_number())
        throw JsonTypeError(std::string(key), "a number");
    return detail::number(*v);
}

// Boolean
template <class J>
std::optional<bool> optBool(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_boolean())
        throw JsonTypeError(std::string(key), "a boolean");
    return detail::boolean(*v);
}

template <class J>
bool reqBool(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || !v->is_boolean())
        throw JsonTypeError(std::string(key), "a boolean");
    return detail::boolean(*v);
}

// Object: a pointer into the document (an optional view), none when absent or null.
template <class J>
auto optObject(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || v->is_null())
        return decltype(detail::find(obj, key)){};
    if (!v->is_object())
        throw JsonTypeError(std::string(key), "an object");
    return v;
}

template <class J>
detail::Held<J> reqObject(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || !v->is_object())
        throw JsonTypeError(std::string(key), "an object");
    return *v;
}

// Array: a pointer into the document (an optional view), none when absent or null.
template <class J>
auto optArray(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || v->is_null())
        return decltype(detail::find(obj, key)){};
    if (!v->is_array())
        throw JsonTypeError(std::string(key), "an array");
    return v;
}

template <class J>
detail::Held<J> reqArray(const J &obj, std::string_view key)
{
    const auto v = detail::find(obj, key);
    if (!v || !v->is_array())
        throw JsonTypeError(std::string(key), "an array");
    return *v;
}

// Parses every item of an array with a record parser; every item must be an object.
template <class T, class J, class Parse>
QList<T> parseList(const J &array, std::string_view key, Parse parse)
{
    QList<T> out;
    out.reserve(qsizetype(array.size()));
    for (const auto &item : array) {
        if (!item.is_object())
            throw JsonTypeError(std::string(key) + "[]", "an object");
        out.push_back(parse(item));
    }
    return out;
}

// Null for an absent value, the text otherwise.
inline Json orNull(const std::optional<QString> &v) { return v ? Json(ss(*v)) : Json(nullptr); }

// The deepest nesting of arrays and objects that any reader takes. Deeper text is refused like
// malformed text: code that walks a document (writing it out, freeing it) recurses per level.
inline constexpr int kMaxDepth = 512;

// Whether arrays and objects in the text nest deeper than `limit` levels. One pass over the bytes
// without recursion; the text need not be valid JSON.
bool nestsDeeperThan(std::string_view utf8, int limit = kMaxDepth);

// Decodes JSON text; malformed input, or input nested deeper than kMaxDepth, throws
// JsonSyntaxError naming `source` (the file, asset or preferences key the text came from).
Json parse(const QByteArray &utf8, const QString &source = {});
Json parse(const QString &text, const QString &source = {});
PlainJson parsePlain(const QByteArray &utf8, const QString &source = {});
// Compact UTF-8 text of a document.
QByteArray dump(const Json &value);
QString dumpString(const Json &value);

} // namespace json
} // namespace ostrel
