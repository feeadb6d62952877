#pragma once

// How a stored text or ink colour is shown under the current theme. The default ink
// (rgb 0x000000 or 0x2C2C2C) follows the theme: black on light, near-white on dark, and a
// translucent default ink (the highlighter) becomes a yellow highlight.

#include "app/widget_tree/brightness.h"

#include <QColor>
#include <QtGlobal>

namespace ostrel {

// The colour to draw, as a 32-bit ARGB value. Alpha 0 counts as opaque.
qint64 noteInkPaint(qint64 value, Brightness brightness);

// The same as a colour.
QColor noteInkColor(qint64 value, Brightness brightness);

} // namespace ostrel
