#pragma once

// The names of the JSON value types, without the JSON library itself: headers that only
// declare toJson/fromJson include this, and the files that build or read values include json.h.

#include <nlohmann/json_fwd.hpp>

namespace ostrel {

// Writers use the ordered form so keys come out in their fixed order.
using Json = nlohmann::ordered_json;
// Large read-only documents (whole-translation bundles) use the faster unordered form.
using PlainJson = nlohmann::json;
// A view into a document read by the fast parser (fast_json.h): large stored data.
class FastJson;

} // namespace ostrel
