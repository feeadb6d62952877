#pragma once

// The height rules of a note page. The page is as tall as the largest of its viewport, its
// text (counted by hard line breaks, not laid out) and its lowest ink or photo plus a margin.

#include <QString>

namespace ostrel {

inline constexpr double kNoteTextExtra = 96;    // padding and room below the last line
inline constexpr double kNoteBottomMargin = 48; // below the lowest ink or photo

// scaledFontSize x lineHeight x lines + 96, the lines being the pieces of the text split at "\n".
double noteTextHeight(const QString &text, double scaledFontSize, double lineHeight);

// The largest of the viewport's height, the text height and the lowest ink or photo + 48.
double notePageHeight(double viewportHeight, double textHeight, double lowestContent);

// The bottom of the caret's line: scaledFontSize x lineHeight x (line breaks before the
// caret + 1) + 16. The caret is the selection's extent held within the text, or the end.
double noteCaretBottom(const QString &text, int caret, double scaledFontSize, double lineHeight);

} // namespace ostrel
