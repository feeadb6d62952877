/*
 * Supplies the keyboard focus ring's colours, draws it, and measures contrast. The two colour
 * functions read the theme's primary and on-primary colours, drawFocusRing strokes a rounded
 * rectangle just inside a shape, and contrastRatio compares two colours by relative luminance.
 */
#include "app/theme/focus_ring.h"

#include "app/theme/theme_applier.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ostrel {

QColor focusRingColor(const ThemeData &theme)
{
    return argbColor(theme.colors.primary);
}

QColor focusRingOnPrimary(const ThemeData &theme)
{
    return argbColor(theme.colors.onPrimary);
}

void drawFocusRing(QPainter *painter, const QRectF &shape, double radius, const QColor &color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, kFocusRingWidth));
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on the path, so insetting by half the width keeps the whole stroke inside
    // shape; the radius shrinks by the same amount, never below zero.
    const double inset = kFocusRingWidth / 2;
    const double r = std::max(0.0, radius - inset);
    painter->drawRoundedRect(shape.adjusted(inset, inset, -inset, -inset), r, r);
    painter->restore();
}

namespace {

double luminance(const QColor &color)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Adding 0.05 to both keeps the ratio finite for black: black against white gives 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace ostrel
