#pragma once

// The three styles of Bible text, all from one base size S (the reader's font size).
// Callers drawing on a themed surface replace the colour of verseText and sectionHeading
// by the theme's on-surface colour.

#include "app/theme/text_style.h"

namespace ostrel {

class AppTextStyles {
public:
    // S, weight 400, 0xFF16213A, line height 1.8, letter spacing 0.2.
    static TextStyle verseText(double size);
    // 0.7 x S, weight 600, blue 0xFF2F6CA8, line height 1.8.
    static TextStyle verseNumber(double size);
    // 1.1 x S, weight 600, 0xFF16213A, line height 2.0.
    static TextStyle sectionHeading(double size);
};

} // namespace ostrel
