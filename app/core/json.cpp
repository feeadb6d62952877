#include "app/core/json.h"

namespace ostrel {

JsonTypeError::JsonTypeError(const std::string &key, const std::string &expected)
    : std::runtime_error("JSON type error: \"" + key + "\" must be " + expected), m_key(key)
{
}

JsonTypeError::JsonTypeError(const std::string &message) : std::runtime_error(message) {}

namespace json {

Json parse(const QByteArray &utf8)
{
    return Json::parse(utf8.constBegin(), utf8.constEnd());
}

Json parse(const QString &text)
{
    return parse(text.toUtf8());
}

PlainJson parsePlain(const QByteArray &utf8)
{
    return PlainJson::parse(utf8.constBegin(), utf8.constEnd());
}

QByteArray dump(const Json &value)
{
    const std::string s = value.dump();
    return QByteArray(s.data(), qsizetype(s.size()));
}

QString dumpString(const Json &value)
{
    return qs(value.dump());
}

} // namespace json
} // namespace ostrel
