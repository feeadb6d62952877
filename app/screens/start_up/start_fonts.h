#pragma once

// The fonts of a returning user's first frames (home, the Bible tab and the reopened
// chapter), as far as they are known before the profile is read: every text style of the
// theme and the reader's Bible text styles, at the window's text scale (the profile's own
// scale is read later).

#include <QFont>
#include <QList>

namespace ostrel {

struct ThemeData;

QList<QFont> returningStartFonts(const ThemeData &theme, double textScale);

} // namespace ostrel
