#pragma once

// The rules of drawing on a note page: which pointers draw with which tool, a stroke's width
// and colour, how a pointer position becomes an ink point, and what the eraser removes.
// Positions of stored ink follow its space (inkPixelOffset); widths are pixels and do not
// scale with the page.

#include "app/models/handwriting.h"
#include "app/models/note_tool.h"

#include <QList>
#include <QPointF>

namespace ostrel {

// The kind of device behind a pointer. An inverted stylus is a pen's eraser end.
enum class PointerKind { stylus, invertedStylus, touch, mouse };

inline constexpr int kInkPointLimit = 4000;  // points of all strokes of one page
inline constexpr double kHighlighterWidth = 16;
inline constexpr double kEraserReach = 22;    // pixels on each axis, exclusive
inline constexpr qint64 kHighlighterAlpha = 0x66;
inline constexpr qint64 kDefaultHighlight = 0x66FFCC00;

inline bool isStylus(PointerKind kind)
{
    return kind == PointerKind::stylus || kind == PointerKind::invertedStylus;
}

// Whether a pointer going down starts a stroke: every pointer with the eraser, a stylus with
// any tool (with the text tool it draws as the pen), anything else with the pen or the
// highlighter only.
bool inkAccepts(NoteTool tool, PointerKind kind);

// The width of a new stroke from its first point's pressure (0 or less: none reported):
// the highlighter 16; otherwise base x (p + 0.45), base 1.6 for a stylus and 2.4 for any
// other pointer, p the pressure held within 0.05..1, or 0.5 without one.
double inkWidthFor(NoteTool tool, PointerKind kind, double pressure);

// The stroke colour: the ink colour for the pen, the eraser (and a stylus under the text
// tool); for the highlighter that colour's rgb at alpha 0x66, or translucent yellow for
// the default ink.
qint64 inkColorFor(NoteTool tool, qint64 inkColor);

// A pointer position on a page `pageWidth` wide (at least 1) as a page-space point: x held
// within 0..extent (the page widths the view spans), y as is; the pressure held within 0..1,
// or 0.5 without one.
InkPoint inkPointAt(QPointF position, double pageWidth, double pressure, double extent = 1);

// The strokes the eraser leaves: a stroke goes when any of its points lies within 22 pixels
// (on both axes) of any point of the eraser's path, on a page `pageWidth` wide. The eraser's
// points are in page space; the strokes in the ink's own space.
QList<InkStroke> eraseAlong(const Handwriting &ink, const QList<InkPoint> &eraserPath, double pageWidth);

// The lowest pixel y of the ink's points on a page `pageWidth` wide; 0 without points.
double lowestInkPixel(const Handwriting &ink, double pageWidth);

// The number of points of all strokes.
int inkPointCount(const QList<InkStroke> &strokes);

} // namespace ostrel
