#include "app/models/handwriting.h"
#include "app/core/json.h"

#include "app/models/record_json.h"

#include <cmath>

namespace ostrel {

namespace {

// std::round rounds halves away from zero.
double roundInk(double v)
{
    const double rounded = std::round(v * 10000) / 10000;
    return rounded == 0 ? 0.0 : rounded; // -0.00001 rounds to -0.0; written as 0.0
}

double pointNumber(const Json &list, size_t index)
{
    const Json &v = list[index];
    if (!v.is_number())
        throw JsonTypeError("points[][" + std::to_string(index) + "]", "a number");
    return v.get<double>();
}

} // namespace

Json InkPoint::toList() const
{
    return Json::array({roundInk(x), roundInk(y), roundInk(pressure)});
}

InkPoint InkPoint::fromList(const Json &list)
{
    if (!list.is_array() || list.size() < 2)
        throw JsonTypeError("points[]", "an array of at least 2 numbers");
    return {pointNumber(list, 0), pointNumber(list, 1), list.size() >= 3 ? pointNumber(list, 2) : 0.5};
}

InkStroke InkStroke::fromJson(const Json &json)
{
    const InkStroke d;
    InkStroke out{json::optInt(json, "colorValue").value_or(d.colorValue),
                  json::optDouble(json, "width").value_or(d.width),
                  json::optString(json, "pointer").value_or(d.pointer),
                  {}};
    if (const Json *points = json::optArray(json, "points")) {
        out.points.reserve(qsizetype(points->size()));
        for (const Json &p : *points)
            out.points.push_back(InkPoint::fromList(p));
    }
    return out;
}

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
    for (const InkStroke &s : strokes) {
        if (!s.points.isEmpty())
            return false;
    }
    return true;
}

Handwriting Handwriting::fromJson(const Json &json)
{
    return {json::optRecordList<InkStroke>(json, "strokes"),
            json::optString(json, "space").value_or(QStringLiteral("pad"))};
}

Json Handwriting::toJson() const
{
    Json out = Json::object();
    out["strokes"] = json::listJson(strokes);
    if (!isLegacyPad())
        out["space"] = "page";
    return out;
}

Handwriting toPageSpace(const Handwriting &ink, double pageWidth)
{
    Handwriting out{ink.strokes, QStringLiteral("page")};
    if (!ink.isLegacyPad() || pageWidth <= 0)
        return out;
    const double factor = Handwriting::legacyPadHeight / pageWidth;
    for (InkStroke &stroke : out.strokes) {
        for (InkPoint &p : stroke.points)
            p.y = p.y * factor;
    }
    return out;
}

QPointF inkPixelOffset(const Handwriting &ink, const InkPoint &point, double pageWidth)
{
    const double w = pageWidth > 0 ? pageWidth : 1;
    return {point.x * w, point.y * (ink.isLegacyPad() ? Handwriting::legacyPadHeight : w)};
}

} // namespace ostrel
