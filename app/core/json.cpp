/*
 * Builds type-error messages and implements text parsing and dumping over nlohmann's JSON. A
 * non-recursive depth scan refuses deep text before the recursive parser sees it, and parse errors
 * become JsonSyntaxError carrying the source name.
 */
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
    // The scan runs first, so the parser and later recursive walks never meet more than kMaxDepth
    // levels.
    if (nestsDeeperThan(std::string_view(utf8.constData(), size_t(utf8.size()))))
        throw JsonSyntaxError("arrays and objects nested deeper than " + std::to_string(kMaxDepth) + " levels",
                              source.toStdString());
    try {
        // The iterator overload parses the bytes in place without copying them to a std::string.
        return J::parse(utf8.constBegin(), utf8.constEnd());
    } catch (const nlohmann::json::parse_error &e) {
        throw JsonSyntaxError(e.what(), source.toStdString());
    }
}
} // namespace

bool nestsDeeperThan(std::string_view utf8, int limit)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string, and brackets inside
            // strings are never counted: ["[["] reaches depth 1.
            if (c == '\\')
                ++i; // the escaped character, whatever it is
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 2, "[[[" returns true at its third bracket.
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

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
