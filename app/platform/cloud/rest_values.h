#pragma once

// The document database's REST form of values and field paths:
//   {"integerValue": "4281558681"}, {"timestampValue": "2024-05-01T09:30:00.123456Z"},
//   {"mapValue": {"fields": {...}}}, {"arrayValue": {"values": [...]}}
// Integers travel as text, so 64-bit values keep every digit.

#include "app/core/json_types.h"
#include "app/platform/cloud/cloud_value.h"

#include <QList>
#include <QStringList>

namespace ostrel {

// A field the server sets itself: the request time or an array union.
struct RestTransform {
    QStringList fieldPath;
    CloudValue marker;
};

// The REST form of a value. Write markers are not values: they throw CloudStoreError
// "invalid-argument" here (inside arrays, where the database does not allow them).
Json toRestValue(const CloudValue &value);
// The "fields" object of a document or map. Write markers anywhere in nested maps are left
// out and collected, with their paths, as transforms.
Json toRestFields(const CloudValue::Map &fields, QList<RestTransform> &transforms, const QStringList &prefix = {});
Json toRestTransform(const RestTransform &transform);

// Read back; throw StoredDataError on a malformed value.
CloudValue fromRestValue(const PlainJson &value);
CloudValue::Map fromRestFields(const PlainJson *fields);

// A field path in the database's syntax: segments joined by dots, a segment that is not a
// plain identifier in backquotes with ` and \ escaped.
QString encodeFieldPath(const QStringList &segments);

} // namespace ostrel
