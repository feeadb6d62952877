#pragma once

// Where the main window opens and how small it may get. The rule works in device pixels, the
// way a screen's work area and scale are measured:
//
//   1280 x 720 logical pixels scaled by the screen's factor, cut to the work area of the screen
//   at the logical point (10, 10) and centred in it; at the scaled point (10, 10) with the
//   scaled size when no work area can be read.
//
// placeMainWindow applies it to a top-level widget on the screens Qt knows.

#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace ostrel {

inline constexpr QSize kInitialWindowSize{1280, 720}; // logical pixels
inline constexpr QPoint kWindowOrigin{10, 10};         // logical pixels, when no work area is known
inline constexpr QSize kMinimumWindowSize{380, 560};   // logical pixels

// The window's first rectangle in device pixels. `workArea` is the screen's work area in device
// pixels (none when it cannot be read); `scale` is the screen's factor (1.5 at 144 DPI).
// Scaled lengths are truncated toward zero, and so is the halving that centres the window.
QRect initialWindowGeometry(std::optional<QRect> workArea, double scale);

// The smallest size the user can give the window on a screen of this scale, in device pixels.
QSize minimumWindowSize(double scale);

// Sizes and places `window` (hidden, top-level) by the rule above on the screen at (10, 10),
// or the primary screen, and sets its minimum size.
void placeMainWindow(QWidget *window);

} // namespace ostrel
