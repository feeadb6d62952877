#pragma once

// A note's ink as a PNG picture to share: 360 wide on white (wider when ink lies right of the
// page's width, drawn in a wide view: then as wide as the ink reaches plus 24), as high as the
// ink reaches (at least 120, plus 24 below the lowest point, rounded up), each stroke a
// polyline with round caps in its stored colour. The colour is not adapted to a light or dark theme; a colour
// stored with alpha 0 is drawn opaque, as the page shows it.

#include <QByteArray>

namespace ostrel {

struct Handwriting;

inline constexpr int kInkPngWidth = 360;

// The picture's height before rounding: the larger of 120 and the lowest point's pixel y + 24
// (y x 360 in page space, y x 220 in the old pad space).
double noteInkPngHeight(const Handwriting &ink);
// The picture's width before rounding: 360, or the rightmost point's pixel x + 24 when larger.
double noteInkPngWidth(const Handwriting &ink);

// The PNG bytes; empty when the picture cannot be made.
QByteArray noteInkPng(const Handwriting &ink);

} // namespace ostrel
