#pragma once

// The text styles of one chapter column, all from the base size s: verse text, verse number,
// speaker labels, footnote markers, the bookmark mark and the three kinds of heading. Sizes
// are before the app's text scale, which multiplies every one of them.

#include "app/theme/app_theme.h"
#include "app/theme/text_style.h"

#include <QString>

namespace ostrel {

struct ChapterTextStyles {
    TextStyle verseText;        // on-surface
    TextStyle verseNumber;      // 0.72 s, primary, 800 when wide else 700
    TextStyle speaker;          // verse text, italic, 600
    TextStyle footnoteMarker;   // 0.7 s, 600
    TextStyle referenceHeading; // "r" and "mr": italic, 400, line height 1.5, 0.85 s
    TextStyle speakerHeading;   // "sp": verse text, italic, 600
    TextStyle sectionHeading;   // every other type
    double bookmarkSize = 0;    // 0.8 s
    qint64 bookmarkColor = 0;

    // The style of a heading by its paragraph marker.
    const TextStyle &heading(const QString &type) const;

    bool operator==(const ChapterTextStyles &) const = default;
};

// Markers, the bookmark and speaker labels have fixed colours made for the light paper; on the
// dark theme they take the dark theme's colours of the same roles (secondary and muted text),
// so that they keep their contrast.
ChapterTextStyles chapterTextStyles(double fontSize, bool wide, const ThemeData &theme);

} // namespace ostrel
