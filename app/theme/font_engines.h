#pragma once

// Font engines made ahead of their first text. Finding a font, opening it and preparing its
// shaping costs a quarter of a millisecond to a millisecond the first time each size and
// weight is drawn; done while the UI thread would wait anyway, that cost leaves the frame
// that first draws them.

#include <QFont>
#include <QList>

namespace ostrel {

// Makes the engine of each font (once per distinct font) and shapes digits and letters in it.
void loadFontEngines(const QList<QFont> &fonts);

} // namespace ostrel
