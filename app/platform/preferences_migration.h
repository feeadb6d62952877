#pragma once

// The preferences as earlier versions kept them: one JSON object in "preferences.json", each
// profile's data one JSON text inside it. The store reads that file once, when it has no database
// yet, and hands what it holds to the new database.
//
// Values the store holds become values of their kind; any other value (an object, null, a list
// that is not all texts, a number beyond 64 bits) is kept as its original JSON bytes, never
// written out again from a parsed form. A text under a record-set key (a profile's data) that is
// a JSON object becomes a record set: each member a part, each array item a row, and each member
// of a row longer than kApartBytes kept apart. Nothing is recursed over: text nested deeper than
// json::kMaxDepth makes the file damaged, as does text that is not a JSON object.

#include "app/platform/preferences_values.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace ostrel {

class LegacyPreferences {
public:
    // Members of a row longer than this are kept apart when it becomes a record.
    static constexpr qsizetype kApartBytes = 4096;

    // Reads the file; throws PreferencesError when it cannot be read.
    explicit LegacyPreferences(const QString &path);

    // Why the file cannot be taken (not JSON, not an object, nested too deep); empty when it can.
    const QString &damage() const { return m_damage; }

    // Hands every change that rebuilds the file's contents to `apply`, in order. Keys starting with
    // `recordSetPrefix` that hold JSON objects as text become record sets. Only when not damaged.
    void replay(const QString &recordSetPrefix, const std::function<void(const PreferencesOp &)> &apply) const;

private:
    QString m_path;
    QByteArray m_bytes;
    QString m_damage;
};

} // namespace ostrel
