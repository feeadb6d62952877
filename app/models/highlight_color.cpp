#include "app/models/highlight_color.h"

namespace ostrel {

// Maps highlight colours to and from their stored names. The name lookup goes through
// highlightColorName, so each name is spelled in one place.
HighlightColor highlightColorFromName(const QString &name)
{
    for (HighlightColor c : {HighlightColor::yellow, HighlightColor::green, HighlightColor::blue,
                             HighlightColor::pink, HighlightColor::orange}) {
        if (highlightColorName(c) == name)
            return c;
    }
    return HighlightColor::yellow;
}

QString highlightColorName(HighlightColor color)
{
    switch (color) {
    case HighlightColor::yellow: return QStringLiteral("yellow");
    case HighlightColor::green: return QStringLiteral("green");
    case HighlightColor::blue: return QStringLiteral("blue");
    case HighlightColor::pink: return QStringLiteral("pink");
    case HighlightColor::orange: return QStringLiteral("orange");
    }
    // This is reached only for a value outside the five named members, such as one cast from an
    // integer; it falls back to yellow, as an unknown name does.
    return QStringLiteral("yellow");
}

} // namespace ostrel
