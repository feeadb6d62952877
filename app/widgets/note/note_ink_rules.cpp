/*
 * Holds the pure rules that the page applies when a pointer goes down, moves and lifts: whether a
 * stroke starts, its width and colour, each point's page-space position, and which stored strokes
 * the eraser path removes. None of them keeps state.
 */
#include "app/widgets/note/note_ink_rules.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {
constexpr double kStylusBase = 1.6;
constexpr double kPointerBase = 2.4;
constexpr double kPressureOffset = 0.45;
constexpr double kNoPressure = 0.5;
} // namespace

bool inkAccepts(NoteTool tool, PointerKind kind)
{
    if (tool == NoteTool::eraser || isStylus(kind))
        return true;
    return tool == NoteTool::pen || tool == NoteTool::highlighter;
}

double inkWidthFor(NoteTool tool, PointerKind kind, double pressure)
{
    if (tool == NoteTool::highlighter)
        return kHighlighterWidth;
    // Reported pressure is held within 0.05..1. Pressure 0.02 with a stylus gives 1.6 x (0.05 +
    // 0.45) = 0.8; no pressure gives 1.6 x 0.95 = 1.52.
    const double p = pressure > 0 ? std::clamp(pressure, 0.05, 1.0) : kNoPressure;
    return (isStylus(kind) ? kStylusBase : kPointerBase) * (p + kPressureOffset);
}

qint64 inkColorFor(NoteTool tool, qint64 inkColor)
{
    if (tool != NoteTool::highlighter)
        return inkColor;
    const qint64 rgb = inkColor & 0xFFFFFF;
    // Both default rgb values give the fixed default highlight; any other colour keeps its rgb at
    // the highlighter alpha, and its own alpha is dropped.
    if (rgb == 0x000000 || rgb == 0x2C2C2C)
        return kDefaultHighlight;
    return (kHighlighterAlpha << 24) | rgb;
}

InkPoint inkPointAt(QPointF position, double pageWidth, double pressure, double extent)
{
    // A width below 1 is raised to 1 to keep the division finite. Only x is clamped, and y may
    // grow without bound.
    const double w = std::max(pageWidth, 1.0);
    return {std::clamp(position.x() / w, 0.0, std::max(extent, 0.0)), position.y() / w,
            pressure > 0 ? std::min(pressure, 1.0) : kNoPressure};
}

QList<InkStroke> eraseAlong(const Handwriting &ink, const QList<InkPoint> &eraserPath, double pageWidth)
{
    const double w = pageWidth > 0 ? pageWidth : 1;
    // An empty eraser path removes nothing.
    if (eraserPath.isEmpty())
        return ink.strokes;
    QList<QPointF> path;
    path.reserve(eraserPath.size());
    // Points outside the path's box widened by the reach cannot be hit: most are skipped.
    double left = eraserPath.first().x * w;
    double right = left;
    double top = eraserPath.first().y * w;
    double bottom = top;
    for (const InkPoint &p : eraserPath) {
        path.append(QPointF(p.x * w, p.y * w));
        left = std::min(left, path.last().x());
        right = std::max(right, path.last().x());
        top = std::min(top, path.last().y());
        bottom = std::max(bottom, path.last().y());
    }
    const QRectF reach(QPointF(left - kEraserReach, top - kEraserReach),
                       QPointF(right + kEraserReach, bottom + kEraserReach));

    QList<InkStroke> kept;
    for (const InkStroke &stroke : ink.strokes) {
        const bool hit = std::any_of(stroke.points.cbegin(), stroke.points.cend(), [&](const InkPoint &point) {
            // Stored points go through inkPixelOffset because the stored ink may be in a space
            // other than the page-space eraser path.
            const QPointF at = inkPixelOffset(ink, point, w);
            if (!reach.contains(at))
                return false;
            return std::any_of(path.cbegin(), path.cend(), [&at](const QPointF &e) {
                // The test is a square on both axes with strict bounds: a point exactly 22 pixels
                // away on one axis is not hit.
                return std::abs(at.x() - e.x()) < kEraserReach && std::abs(at.y() - e.y()) < kEraserReach;
            });
        });
        if (!hit)
            kept.append(stroke);
    }
    return kept;
}

double lowestInkPixel(const Handwriting &ink, double pageWidth)
{
    // Starting at 0 means ink lying wholly above the top still reports 0.
    double lowest = 0;
    for (const InkStroke &stroke : ink.strokes) {
        for (const InkPoint &point : stroke.points)
            lowest = std::max(lowest, inkPixelOffset(ink, point, pageWidth).y());
    }
    return lowest;
}

int inkPointCount(const QList<InkStroke> &strokes)
{
    int count = 0;
    for (const InkStroke &stroke : strokes)
        count += int(stroke.points.size());
    return count;
}

} // namespace ostrel
