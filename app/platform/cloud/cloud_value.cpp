/*
 * Each constructor fixes a kind and stores the payload in the matching variant slot. Maps and
 * arrays go behind a shared pointer to const, so copies share them. Typed reads check the kind
 * first and throw CloudValueTypeError through wrongKind, naming both kinds. Equality compares
 * kinds first, then payloads, with timestamps compared by instant.
 */
#include "app/platform/cloud/cloud_value.h"

namespace ostrel {

// The message reads like "a cloud value must be integer, not string".
CloudValueTypeError::CloudValueTypeError(const QString &expected, const QString &found)
    : StoredDataError({}, QStringLiteral("a cloud value must be %1, not %2").arg(expected, found).toStdString())
{
}

CloudValue::CloudValue(bool value) : m_kind(Kind::boolean), m_storage(value) {}
// Widened to 64 bits so int and qint64 values compare equal: CloudValue(5) ==
// CloudValue(qint64(5)).
CloudValue::CloudValue(int value) : m_kind(Kind::integer), m_storage(qint64(value)) {}
CloudValue::CloudValue(qint64 value) : m_kind(Kind::integer), m_storage(value) {}
CloudValue::CloudValue(double value) : m_kind(Kind::real), m_storage(value) {}
CloudValue::CloudValue(QString value) : m_kind(Kind::string), m_storage(std::move(value)) {}
// Read as UTF-8. Without this overload a string literal would convert to bool, a standard
// conversion that beats QString's.
CloudValue::CloudValue(const char *utf8) : m_kind(Kind::string), m_storage(QString::fromUtf8(utf8)) {}
CloudValue::CloudValue(Timestamp value) : m_kind(Kind::timestamp), m_storage(value) {}
CloudValue::CloudValue(Map value) : m_kind(Kind::map), m_storage(std::make_shared<const Map>(std::move(value))) {}
CloudValue::CloudValue(Array value) : m_kind(Kind::array), m_storage(std::make_shared<const Array>(std::move(value))) {}

CloudValue CloudValue::serverTimestamp()
{
    // The marker has no payload; equality treats any two of them as equal.
    return CloudValue(Kind::serverTimestamp, std::monostate{});
}

CloudValue CloudValue::arrayUnion(Array elements)
{
    return CloudValue(Kind::arrayUnion, std::make_shared<const Array>(std::move(elements)));
}

CloudValue CloudValue::unsupported(QString kindName)
{
    // The kind name goes in the string slot, so a wrong-kind error names the stored kind.
    return CloudValue(Kind::unsupported, std::move(kindName));
}

QString CloudValue::kindName() const
{
    switch (m_kind) {
    case Kind::null: return QStringLiteral("null");
    case Kind::boolean: return QStringLiteral("boolean");
    case Kind::integer: return QStringLiteral("integer");
    case Kind::real: return QStringLiteral("double");
    case Kind::string: return QStringLiteral("string");
    case Kind::timestamp: return QStringLiteral("timestamp");
    case Kind::map: return QStringLiteral("map");
    case Kind::array: return QStringLiteral("array");
    case Kind::serverTimestamp: return QStringLiteral("server timestamp");
    case Kind::arrayUnion: return QStringLiteral("array union");
    // Unsupported values keep their kind name in the string slot, which is why it is fetched from
    // there.
    case Kind::unsupported: return std::get<QString>(m_storage);
    }
    // Reached only if m_kind holds a value outside the enum.
    return {};
}

void CloudValue::wrongKind(const char *expected) const
{
    // Always throws, so each typed read below returns only on a matching kind.
    throw CloudValueTypeError(QString::fromLatin1(expected), kindName());
}

bool CloudValue::asBool() const
{
    if (m_kind != Kind::boolean)
        wrongKind("boolean");
    return std::get<bool>(m_storage);
}

qint64 CloudValue::asInteger() const
{
    if (m_kind != Kind::integer)
        wrongKind("integer");
    return std::get<qint64>(m_storage);
}

double CloudValue::asDouble() const
{
    // An integer converts: 3 reads as 3.0, and magnitudes beyond 2^53 may lose precision.
    if (m_kind == Kind::integer)
        return double(std::get<qint64>(m_storage));
    if (m_kind != Kind::real)
        wrongKind("double");
    return std::get<double>(m_storage);
}

const QString &CloudValue::asString() const
{
    if (m_kind != Kind::string)
        wrongKind("string");
    return std::get<QString>(m_storage);
}

Timestamp CloudValue::asTimestamp() const
{
    if (m_kind != Kind::timestamp)
        wrongKind("timestamp");
    return std::get<Timestamp>(m_storage);
}

const CloudValue::Map &CloudValue::asMap() const
{
    if (m_kind != Kind::map)
        wrongKind("map");
    // Dereferences the shared map. The reference lives as long as this value or a copy sharing the
    // map.
    return *std::get<std::shared_ptr<const Map>>(m_storage);
}

const CloudValue::Array &CloudValue::asArray() const
{
    if (m_kind != Kind::array)
        wrongKind("array");
    return *std::get<std::shared_ptr<const Array>>(m_storage);
}

const CloudValue::Array &CloudValue::unionElements() const
{
    if (m_kind != Kind::arrayUnion)
        wrongKind("array union");
    // Union elements sit in the same array slot as an ordinary array; only the kind tells them
    // apart.
    return *std::get<std::shared_ptr<const Array>>(m_storage);
}

bool CloudValue::operator==(const CloudValue &other) const
{
    // Different kinds never compare equal, so integer 1 and double 1.0 differ, though asDouble
    // reads both as 1.0.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::null:
    case Kind::serverTimestamp:
        return true;
    case Kind::timestamp:
        // Compared by instant rather than by stored form, so the same moment in different zones is
        // equal.
        return asTimestamp().isAtSameMomentAs(other.asTimestamp());
    case Kind::map:
        return asMap() == other.asMap();
    case Kind::array:
    case Kind::arrayUnion:
        // Arrays and unions compare their elements, not the shared pointers, so separately built
        // equal arrays match.
        return *std::get<std::shared_ptr<const Array>>(m_storage) ==
               *std::get<std::shared_ptr<const Array>>(other.m_storage);
    default:
        // The remaining kinds compare their variant slots directly; for unsupported values, that
        // compares their kind names.
        return m_storage == other.m_storage;
    }
}

} // namespace ostrel
