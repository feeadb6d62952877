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
template <class J>
const J *find(const J &obj, std::string_view key)
{
    if (!obj.is_object())
        throw JsonTypeError(std::string(key), "a field of an object");
    auto it = obj.find(key);
    if (it == obj.end())
        return nullptr;
    return &*it;
}
} // namespace detail

template <class J>
bool has(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    return v && !v->is_null();
}

// Text
template <class J>
std::optional<QString> optString(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        throw JsonTypeError(std::string(key), "a string");
    return qs(v->template get_ref<const std::string &>());
}

template <class J>
QString reqString(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || !v->is_string())
        throw JsonTypeError(std::string(key), "a string");
    return qs(v->template get_ref<const std::string &>());
}

// Integer (no decimal point, no exponent)
template <class J>
std::optional<qint64> optInt(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_number_integer())
        throw JsonTypeError(std::string(key), "an integer");
    return v->template get<qint64>();
}

template <class J>
qint64 reqInt(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || !v->is_number_integer())
        throw JsonTypeError(std::string(key), "an integer");
    return v->template get<qint64>();
}

// Floating number (integers accepted)
template <class J>
std::optional<double> optDouble(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_number())
        throw JsonTypeError(std::string(key), "a number");
    return v->template get<double>();
}

template <class J>
double reqDouble(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || !v->is_number())
        throw JsonTypeError(std::string(key), "a number");
    return v->template get<double>();
}

// Boolean
template <class J>
std::optional<bool> optBool(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_boolean())
        throw JsonTypeError(std::string(key), "a boolean");
    return v->template get<bool>();
}

template <class J>
bool reqBool(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || !v->is_boolean())
        throw JsonTypeError(std::string(key), "a boolean");
    return v->template get<bool>();
}

// Object: a pointer into the document, nullptr when absent or null.
template <class J>
const J *optObject(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || v->is_null())
        return nullptr;
    if (!v->is_object())
        throw JsonTypeError(std::string(key), "an object");
    return v;
}

template <class J>
const J &reqObject(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || !v->is_object())
        throw JsonTypeError(std::string(key), "an object");
    return *v;
}

// Array: a pointer into the document, nullptr when absent or null.
template <class J>
const J *optArray(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
    if (!v || v->is_null())
        return nullptr;
    if (!v->is_array())
        throw JsonTypeError(std::string(key), "an array");
    return v;
}

template <class J>
const J &reqArray(const J &obj, std::string_view key)
{
    const J *v = detail::find(obj, key);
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

// Decodes JSON text; malformed input throws JsonSyntaxError naming `source` (the file, asset
// or preferences key the text came from).
Json parse(const QByteArray &utf8, const QString &source = {});
Json parse(const QString &text, const QString &source = {});
PlainJson parsePlain(const QByteArray &utf8, const QString &source = {});
// Compact UTF-8 text of a document.
QByteArray dump(const Json &value);
QString dumpString(const Json &value);

} // namespace json
} // namespace ostrel
