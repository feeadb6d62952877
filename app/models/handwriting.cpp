/*
 * Converts note ink between its stored JSON and the ink records, and maps ink between its two
 * coordinate spaces. One template parser is shared by the general and fast JSON types. Missing
 * stroke fields fall back to a default InkStroke's values, and a missing space reads as "pad".
 * Writing rounds each coordinate to four decimals. toPageSpace and inkPixelOffset both scale old
 * pad ink by legacyPadHeight, so it lands where it was drawn.
 */
#include "app/models/handwriting.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

#include <cmath>

namespace ostrel {

namespace {

// std::round rounds halves away from zero.
double roundInk(double v)
{
    // For example, 0.123456 becomes 1234.56, which rounds to 1235 and gives 0.1235.
    const double rounded = std::round(v * 10000) / 10000;
    return rounded == 0 ? 0.0 : rounded; // -0.00001 rounds to -0.0; written as 0.0
}

template <class J>
double pointNumber(const J &list, size_t index)
{
    // parsePoint has already checked for an array of at least 2 items, and it asks for index 2
    // only when a third item exists.
    const auto v = list[index];
    if (!v.is_number())
        throw JsonTypeError("points[][" + std::to_string(index) + "]", "a number");
    return json::detail::number(v);
}

template <class J>
InkPoint parsePoint(const J &list)
{
    if (!list.is_array() || list.size() < 2)
        throw JsonTypeError("points[]", "an array of at least 2 numbers");
    // A missing pressure reads as 0.5, the InkPoint default; any items past the third are ignored.
    return {pointNumber(list, 0), pointNumber(list, 1), list.size() >= 3 ? pointNumber(list, 2) : 0.5};
}

template <class J>
InkStroke parseStroke(const J &json)
{
    // A default stroke supplies each missing field: colour 0xFF2C2C2C, width 2.5, pointer
    // "finger".
    const InkStroke d;
    InkStroke out{json::optInt(json, "colorValue").value_or(d.colorValue),
                  json::optDouble(json, "width").value_or(d.width),
                  json::optString(json, "pointer").value_or(d.pointer),
                  {}};
    // Without a points array the stroke has no points. Otherwise the list is reserved to the
    // array's size before it is filled.
    if (const auto points = json::optArray(json, "points")) {
        out.points.reserve(qsizetype(points->size()));
        for (const auto &p : *points)
            out.points.push_back(parsePoint(p));
    }
    return out;
}

template <class J>
Handwriting parseHandwriting(const J &json)
{
    // Ink without a "space" field is treated as old pad ink.
    return {json::optRecordList<InkStroke>(json, "strokes"),
            json::optString(json, "space").value_or(QStringLiteral("pad"))};
}

} // namespace

Json InkPoint::toList() const
{
    // Pressure is always written, even at its 0.5 default, so each stored point has three items.
    return Json::array({roundInk(x), roundInk(y), roundInk(pressure)});
}

InkPoint InkPoint::fromList(const Json &list)
{
    return parsePoint(list);
}

template <std::same_as<FastJson> J>
InkPoint InkPoint::fromList(const J &list)
{
    return parsePoint(list);
}
template InkPoint InkPoint::fromList<FastJson>(const FastJson &);

InkStroke InkStroke::fromJson(const Json &json)
{
    return parseStroke(json);
}

template <std::same_as<FastJson> J>
InkStroke InkStroke::fromJson(const J &json)
{
    return parseStroke(json);
}
template InkStroke InkStroke::fromJson<FastJson>(const FastJson &);

Json InkStroke::toJson() const
{
    Json out = Json::object();
    out["colorValue"] = colorValue;
    out["width"] = width;
    out["pointer"] = ss(pointer);
    Json list = Json::array();
    for (const InkPoint &p : points)
        list.push_back(p.toList());
    out["points"] = std::move(list);
    return out;
}

bool Handwriting::isEmpty() const
{
    // Strokes without points don't count, so ink made only of empty strokes is empty.
    for (const InkStroke &s : strokes) {
        if (!s.points.isEmpty())
            return false;
    }
    return true;
}

Handwriting Handwriting::fromJson(const Json &json)
{
    return parseHandwriting(json);
}

template <std::same_as<FastJson> J>
Handwriting Handwriting::fromJson(const J &json)
{
    return parseHandwriting(json);
}
template Handwriting Handwriting::fromJson<FastJson>(const FastJson &);

Json Handwriting::toJson() const
{
    Json out = Json::object();
    out["strokes"] = json::listJson(strokes);
    // Any non-page space is written without the field and reads back as "pad".
    if (!isLegacyPad())
        out["space"] = "page";
    return out;
}

Handwriting toPageSpace(const Handwriting &ink, double pageWidth)
{
    Handwriting out{ink.strokes, QStringLiteral("page")};
    // Page ink, or any ink with a width of zero or less, keeps its points unchanged under the page
    // label.
    if (!ink.isLegacyPad() || pageWidth <= 0)
        return out;
    // On a 600-wide page the factor is 220/600. Pad y 1.5 (330 pixels) becomes 0.55 page widths,
    // which is again 330 pixels.
    const double factor = Handwriting::legacyPadHeight / pageWidth;
    for (InkStroke &stroke : out.strokes) {
        for (InkPoint &p : stroke.points)
            p.y = p.y * factor;
    }
    return out;
}

QPointF inkPixelOffset(const Handwriting &ink, const InkPoint &point, double pageWidth)
{
    // With a width taken as 1, page ink's pixel position is just its own x and y.
    const double w = pageWidth > 0 ? pageWidth : 1;
    return {point.x * w, point.y * (ink.isLegacyPad() ? Handwriting::legacyPadHeight : w)};
}

} // namespace ostrel
