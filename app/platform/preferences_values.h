#pragma once

// The values the preferences store holds, and its errors.

#include "app/platform/record_set.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <variant>

namespace ostrel {

// Opening the store or writing to it failed; the text says which file and why.
class PreferencesError : public std::runtime_error {
public:
    explicit PreferencesError(const QString &message);
};

// A stored value of a kind the store does not hold (an object, null, a list of numbers...): its
// JSON text exactly as it was stored, kept so that nothing of it is lost. It is never parsed.
struct KeptJson {
    QByteArray json;

    bool operator==(const KeptJson &) const = default;
};

using PreferenceValue = std::variant<QString, bool, qint64, double, QStringList, KeptJson>;
// Copies share their values, so handing one to a write costs nothing.
using PreferenceValues = QMap<QString, PreferenceValue>;

// One change of a write, applied in order: a key set or removed, or a change of its record set.
// A key holds a value or a record set, never both: setting one removes the other.
struct PreferencesOp {
    enum class Kind { set, remove, records };
    Kind kind = Kind::set;
    QString key;
    PreferenceValue value;  // set
    RecordChange::Op record; // records
};

} // namespace ostrel
