#include "app/core/json.h"

namespace ostrel {

JsonTypeError::JsonTypeError(const std::string &key, const std::string &expected)
    : StoredDataError(key, "JSON type error: \"" + key + "\" must be " + expected)
{
}

namespace json {

namespace {
template <class J>
J parseAs(const QByteArray &utf8, const QString &source)
{
    try {
        return J::parse(utf8.constBegin(), utf8.constEnd());
    } catch (const nlohmann::json::parse_error &e) {
        throw JsonSyntaxError(e.what(), source.toStdString());
    }
}
} // namespace

Json parse(const QByteArray &utf8, const QString &source)
{
    return parseAs<Json>(utf8, source);
}

Json parse(const QString &text, const QString &source)
{
    return parse(text.toUtf8(), source);
}

PlainJson parsePlain(const QByteArray &utf8, const QString &source)
{
    return parseAs<PlainJson>(utf8, source);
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
