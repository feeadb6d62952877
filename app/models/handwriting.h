#pragma once

#include "app/core/json_types.h"

#include <concepts>
#include <QList>
#include <QPointF>
#include <QString>

namespace ostrel {

// One ink sample. Stored as a JSON array [x, y, pressure].
struct InkPoint {
    double x = 0;
    double y = 0;
    double pressure = 0.5;

    // Each number rounded to 4 decimals, halves away from zero.
    Json toList() const;
    // Items 0 and 1 are x and y; pressure is item 2 when present, else 0.5. Nothing is
    // rounded. Fewer than 2 items, or a non-number, is a JsonTypeError.
    static InkPoint fromList(const Json &list);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static InkPoint fromList(const J &list);

    bool operator==(const InkPoint &) const = default;
};

// One stroke.
struct InkStroke {
    qint64 colorValue = 0xFF2C2C2C; // ARGB
    double width = 2.5;             // logical pixels
    QString pointer = QStringLiteral("finger"); // "stylus" for a stylus or inverted stylus, else "finger"
    QList<InkPoint> points;

    static InkStroke fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static InkStroke fromJson(const J &json);
    Json toJson() const;

    bool operator==(const InkStroke &) const = default;
};

// A note's ink and the coordinate space it was drawn in.
//   page space ("page"): x and y in page widths; pixel (x*W, y*W) on a page W wide.
//   old pad space (anything else, normally "pad"): x in page widths, y in units of the old
//   fixed pad height of 220; pixel (x*W, y*220).
// New ink is always in page space.
//
// The views that show ink (the pane beside the reader, the note editor) all lay it out on a
// page of `pageWidth` logical pixels, whatever their own width: ink keeps its size and place
// from one view to the other. A view wider than that shows ink drawn further right (x above
// 1); a narrower one shows the page's left part.
struct Handwriting {
    static constexpr double legacyPadHeight = 220;
    static constexpr double pageWidth = 600;

    QList<InkStroke> strokes;
    QString space = QStringLiteral("page");

    bool isLegacyPad() const { return space != QLatin1String("page"); }
    // True when no stroke has a point.
    bool isEmpty() const;

    // "space" is written only for page space; absent reads as "pad".
    static Handwriting fromJson(const Json &json);
    // Read by the fast parser (fast_json.h); a template so that no other JSON converts to it.
    template <std::same_as<FastJson> J>
    static Handwriting fromJson(const J &json);
    Json toJson() const;

    bool operator==(const Handwriting &) const = default;
};

// The same ink in page space for a page `pageWidth` wide. Old pad ink is rescaled (y times
// 220 / width); for a width that is not positive the points are left as they are.
Handwriting toPageSpace(const Handwriting &ink, double pageWidth);

// The pixel position of a point of this ink on a page `pageWidth` wide (1 when not positive).
QPointF inkPixelOffset(const Handwriting &ink, const InkPoint &point, double pageWidth);

} // namespace ostrel
