#pragma once

// A value of the document database: null, flag, 64-bit integer, double, text, timestamp
// (kept to the microsecond), map and array, plus the two markers a write may carry in
// place of a value: the server's time and an array union. Values are immutable; maps and
// arrays share their storage between copies.
//
//   CloudValue::Map fields{{"color", qint64(0xFF336699)}, {"createdAt", Timestamp::now()},
//                          {"syncedAt", CloudValue::serverTimestamp()}};
//
// Typed reads (asInteger, asMap, ...) throw CloudValueTypeError on a value of another kind,
// so a reader that expects a type fails the same way whatever it got.

#include "app/core/stored_data_error.h"
#include "app/core/timestamp.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <variant>

namespace ostrel {

// A value read from the database is not of the kind its reader expects.
class CloudValueTypeError : public StoredDataError {
public:
    CloudValueTypeError(const QString &expected, const QString &found);
};

class CloudValue {
public:
    enum class Kind { null, boolean, integer, real, string, timestamp, map, array, serverTimestamp, arrayUnion, unsupported };
    using Map = QMap<QString, CloudValue>;
    using Array = QList<CloudValue>;

    CloudValue() = default;
    CloudValue(std::nullptr_t) {}
    CloudValue(bool value);
    CloudValue(int value);
    CloudValue(qint64 value);
    CloudValue(double value);
    CloudValue(QString value);
    CloudValue(const char *utf8); // a text, never a flag
    CloudValue(Timestamp value);
    CloudValue(Map value);
    CloudValue(Array value);
    template <class T>
    CloudValue(T *) = delete; // a stray pointer would otherwise become a flag

    // Write markers: the time the server applies the write, and "add these elements that
    // the stored array lacks".
    static CloudValue serverTimestamp();
    static CloudValue arrayUnion(Array elements);
    // A value of a kind this app does not use (bytes, reference, geographic point), kept so
    // that reading a document never fails because of a field nobody asked for.
    static CloudValue unsupported(QString kindName);

    Kind kind() const { return m_kind; }
    // "null", "boolean", "integer", "double", "string", "timestamp", "map", "array", ...
    QString kindName() const;
    bool isNull() const { return m_kind == Kind::null; }
    bool isMap() const { return m_kind == Kind::map; }
    bool isArray() const { return m_kind == Kind::array; }
    bool isWriteMarker() const { return m_kind == Kind::serverTimestamp || m_kind == Kind::arrayUnion; }

    bool asBool() const;
    qint64 asInteger() const;
    // Integers are accepted and converted, as for floating fields of local records.
    double asDouble() const;
    const QString &asString() const;
    Timestamp asTimestamp() const;
    const Map &asMap() const;
    const Array &asArray() const;
    // The elements of an array union.
    const Array &unionElements() const;

    // Timestamps compare by instant, whatever their zone flag.
    bool operator==(const CloudValue &other) const;

private:
    using Storage = std::variant<std::monostate, bool, qint64, double, QString, Timestamp,
                                 std::shared_ptr<const Map>, std::shared_ptr<const Array>>;
    CloudValue(Kind kind, Storage storage) : m_kind(kind), m_storage(std::move(storage)) {}
    [[noreturn]] void wrongKind(const char *expected) const;

    Kind m_kind = Kind::null;
    Storage m_storage;
};

} // namespace ostrel
