#pragma once

// Where the keyboard is: one ring, 2 px wide, in the theme's primary colour, drawn just inside
// a control's shape. It is not the hover shade (a light wash of the ink colour): a control can
// show both at once and a keyboard user tells them apart. The primary colour stands out by at
// least 3 : 1 against the surfaces controls stand on, in both themes (tested); on a control
// filled with the primary colour itself the ring takes the colour drawn on it, a little inside
// the edge (kFocusRingInsetOnFill), so the fill frames it on both sides.

#include "app/theme/app_theme.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace ostrel {

inline constexpr double kFocusRingWidth = 2;
inline constexpr double kFocusRingInsetOnFill = 3;

QColor focusRingColor(const ThemeData &theme);
// The ring for a control filled with the primary colour.
QColor focusRingOnPrimary(const ThemeData &theme);

// Draws the ring inside `shape` (a rounded rectangle of that corner radius).
void drawFocusRing(QPainter *painter, const QRectF &shape, double radius, const QColor &color);

// WCAG contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

} // namespace ostrel
