#pragma once

#include <QString>

namespace ostrel {

// Stored by name; the order is the colours' index.
enum class HighlightColor { yellow, green, blue, pink, orange };

// The colour whose name equals the text exactly; yellow for any other text.
HighlightColor highlightColorFromName(const QString &name);
QString highlightColorName(HighlightColor color);

} // namespace ostrel
