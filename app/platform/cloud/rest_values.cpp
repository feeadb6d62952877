/*
 * Converts the app's CloudValue trees to the database's REST JSON and back, and spells field paths
 * in its syntax. A write goes through toRestFields, which walks a document's maps, sets each write
 * marker aside as a RestTransform carrying its full path, and hands every other value to
 * toRestValue; toRestTransform then turns each set-aside marker into a field transform. Reading
 * goes through fromRestFields and fromRestValue, which accept exactly one kind key per value and
 * throw on anything they cannot read, except three kinds that are kept as unsupported values.
 */
#include "app/platform/cloud/rest_values.h"
#include "app/core/json.h"

#include "app/core/stored_data_error.h"
#include "app/platform/cloud/cloud_error.h"

#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace ostrel {

namespace {

[[noreturn]] void malformed(const QString &what)
{
    // The same short text is both the error's subject and its message; fromRestValue cuts a raw
    // dump to 80 characters before it gets here.
    throw StoredDataError(what.toStdString(), ("malformed value: " + what).toStdString());
}

Json restDouble(double value)
{
    // JSON has no NaN or infinity; the REST form spells them as text.
    if (std::isnan(value))
        return Json("NaN");
    if (std::isinf(value))
        return Json(value > 0 ? "Infinity" : "-Infinity");
    return Json(value);
}

} // namespace

Json toRestValue(const CloudValue &value)
{
    Json out = Json::object();
    switch (value.kind()) {
    case CloudValue::Kind::null:
        out["nullValue"] = nullptr;
        break;
    case CloudValue::Kind::boolean:
        out["booleanValue"] = value.asBool();
        break;
    case CloudValue::Kind::integer:
        // For example -5 is written as {"integerValue": "-5"}, which fromRestValue parses back
        // with toLongLong.
        out["integerValue"] = std::to_string(value.asInteger());
        break;
    case CloudValue::Kind::real:
        out["doubleValue"] = restDouble(value.asDouble());
        break;
    case CloudValue::Kind::string:
        out["stringValue"] = ss(value.asString());
        break;
    case CloudValue::Kind::timestamp:
        // The value is moved to UTC before formatting, so the same instant gives the same text
        // whatever zone it held.
        out["timestampValue"] = ss(value.asTimestamp().toUtc().toIso8601());
        break;
    case CloudValue::Kind::map: {
        // Maps held directly in fields take toRestFields' own branch, so this case is reached for
        // maps inside arrays, where a marker has no field a transform could name; it is refused
        // rather than collected.
        QList<RestTransform> transforms;
        Json fields = toRestFields(value.asMap(), transforms);
        if (!transforms.isEmpty())
            throw CloudStoreError(QStringLiteral("invalid-argument"), QStringLiteral("A write marker cannot stand in this value"));
        // An empty map is written as {"mapValue": {}} with no "fields" key, which fromRestFields
        // reads back as an empty map.
        out["mapValue"] = Json::object();
        if (!fields.empty())
            out["mapValue"]["fields"] = std::move(fields);
        break;
    }
    case CloudValue::Kind::array: {
        Json values = Json::array();
        for (const CloudValue &item : value.asArray())
            values.push_back(toRestValue(item));
        // Likewise an empty array is {"arrayValue": {}}, read back as empty because "values" is
        // optional.
        out["arrayValue"] = Json::object();
        if (!values.empty())
            out["arrayValue"]["values"] = std::move(values);
        break;
    }
    case CloudValue::Kind::serverTimestamp:
    case CloudValue::Kind::arrayUnion:
        throw CloudStoreError(QStringLiteral("invalid-argument"), QStringLiteral("A write marker cannot stand in an array"));
    // The placeholders fromRestValue makes for bytes, references and geo points land here, so such
    // a value can be read but not written back.
    case CloudValue::Kind::unsupported:
        throw CloudStoreError(QStringLiteral("invalid-argument"),
                              QStringLiteral("Cannot write a value of kind ") + value.kindName());
    }
    return out;
}

// For example {"a": {"b": serverTimestamp}} gives the fields {"a": {"mapValue": {}}} and one
// transform at ["a", "b"]: a map emptied of its markers is still written, as an empty map.
Json toRestFields(const CloudValue::Map &fields, QList<RestTransform> &transforms, const QStringList &prefix)
{
    Json out = Json::object();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const QStringList path = prefix + QStringList{it.key()};
        if (it->isWriteMarker()) {
            transforms.append(RestTransform{path, *it});
        } else if (it->isMap()) {
            Json nested = toRestFields(it->asMap(), transforms, path);
            Json value = Json::object();
            value["mapValue"] = Json::object();
            if (!nested.empty())
                value["mapValue"]["fields"] = std::move(nested);
            out[ss(it.key())] = std::move(value);
        } else {
            out[ss(it.key())] = toRestValue(*it);
        }
    }
    return out;
}

// Any marker other than the server timestamp is taken as an array union; unlike arrayValue, its
// "values" list is written even when empty.
Json toRestTransform(const RestTransform &transform)
{
    Json out = Json::object();
    out["fieldPath"] = ss(encodeFieldPath(transform.fieldPath));
    if (transform.marker.kind() == CloudValue::Kind::serverTimestamp) {
        out["setToServerValue"] = "REQUEST_TIME";
    } else {
        Json values = Json::array();
        for (const CloudValue &item : transform.marker.unionElements())
            values.push_back(toRestValue(item));
        out["appendMissingElements"] = Json::object();
        out["appendMissingElements"]["values"] = std::move(values);
    }
    return out;
}

CloudValue fromRestValue(const PlainJson &value)
{
    // A value must be an object with exactly one key, and that key names its kind; anything else
    // is reported by its JSON text, cut to 80 characters.
    if (!value.is_object() || value.size() != 1)
        malformed(qs(value.dump()).left(80));
    const auto only = value.begin();
    const std::string &kind = only.key();
    const PlainJson &inner = only.value();
    if (kind == "nullValue")
        return CloudValue();
    if (kind == "booleanValue") {
        if (!inner.is_boolean())
            malformed(QStringLiteral("booleanValue"));
        return CloudValue(inner.get<bool>());
    }
    if (kind == "integerValue") {
        // A JSON integer is taken too; text such as "12x", a number past 64 bits, or a fraction
        // such as 3.5 leaves ok false and is malformed.
        if (inner.is_number_integer())
            return CloudValue(inner.get<qint64>());
        bool ok = false;
        const qint64 number = inner.is_string() ? qs(inner.get<std::string>()).toLongLong(&ok) : 0;
        if (!ok)
            malformed(QStringLiteral("integerValue"));
        return CloudValue(number);
    }
    if (kind == "doubleValue") {
        // Any JSON number, an integer like 3 included, is read as a double, and the three texts
        // restDouble writes map back to NaN and the infinities.
        if (inner.is_number())
            return CloudValue(inner.get<double>());
        if (inner == "NaN")
            return CloudValue(std::nan(""));
        if (inner == "Infinity")
            return CloudValue(INFINITY);
        if (inner == "-Infinity")
            return CloudValue(-INFINITY);
        malformed(QStringLiteral("doubleValue"));
    }
    if (kind == "stringValue") {
        if (!inner.is_string())
            malformed(QStringLiteral("stringValue"));
        return CloudValue(qs(inner.get<std::string>()));
    }
    if (kind == "timestampValue") {
        if (!inner.is_string())
            malformed(QStringLiteral("timestampValue"));
        try {
            // A parse failure becomes the same StoredDataError as the other kinds, and a parsed
            // value is moved to UTC as on the write side.
            return CloudValue(Timestamp::parse(qs(inner.get<std::string>())).toUtc());
        } catch (const TimestampFormatError &) {
            malformed(QStringLiteral("timestampValue"));
        }
    }
    if (kind == "mapValue") {
        json::requireObject(inner, "mapValue");
        return CloudValue(fromRestFields(json::optObject(inner, "fields")));
    }
    if (kind == "arrayValue") {
        json::requireObject(inner, "arrayValue");
        CloudValue::Array items;
        if (const PlainJson *values = json::optArray(inner, "values")) {
            for (const PlainJson &item : *values)
                items.append(fromRestValue(item));
        }
        return CloudValue(std::move(items));
    }
    // These kinds are kept as placeholders named by their kind, so a document holding them still
    // reads; any other key fails below.
    if (kind == "bytesValue" || kind == "referenceValue" || kind == "geoPointValue")
        return CloudValue::unsupported(qs(kind));
    malformed(qs(kind));
}

CloudValue::Map fromRestFields(const PlainJson *fields)
{
    CloudValue::Map out;
    // A null pointer, meaning the document or map had no "fields", gives an empty map.
    if (!fields)
        return out;
    json::requireObject(*fields, "fields");
    for (const auto &[key, value] : fields->items())
        out.insert(qs(key), fromRestValue(value));
    return out;
}

QString encodeFieldPath(const QStringList &segments)
{
    // For example ["a", "b-c", "x`y"] gives a.`b-c`.`x\`y`; a segment starting with a digit, or an
    // empty one, is also quoted.
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z_0-9]*$"));
    QStringList out;
    for (const QString &segment : segments) {
        if (simple.match(segment).hasMatch()) {
            out.append(segment);
        } else {
            QString escaped = segment;
            // Backslashes are doubled before backquotes are escaped, so the backslashes added for
            // backquotes are not doubled again.
            escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'`', QStringLiteral("\\`"));
            out.append(u'`' + escaped + u'`');
        }
    }
    return out.join(u'.');
}

} // namespace ostrel
