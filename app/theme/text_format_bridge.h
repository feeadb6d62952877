#pragma once

// The one way from a text style to what Qt's text engine draws with: a font, a character
// format (family, size, weight, italic, colour, letter spacing) and a block format (the
// style's line height as a fixed height). Reading and note views take their formats from
// here; the style sheet never carries text styles, since it knows neither line height nor
// letter spacing.
//
//   const TextFormats verse = textFormats(AppTextStyles::verseText(18), textScaleOf(this));
//   layout.setFont(verse.font);  // or cursor.insertText(text, verse.character)

#include "app/theme/text_style.h"

#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextDocument;

namespace ostrel {

struct TextFormats {
    QFont font;
    QTextCharFormat character;
    QTextBlockFormat block;
};

// The style's font properties (fractional sizes kept) and colour, at `scale` times its size.
// A style without letter spacing leaves the format's spacing unset.
QTextCharFormat textCharFormat(const TextStyle &style, double scale = 1.0);

// A style with a line-height factor gives lines of exactly size x scale x factor pixels,
// the baseline at four fifths of the line; without one the format is left as it is.
QTextBlockFormat textBlockFormat(const TextStyle &style, double scale = 1.0);

TextFormats textFormats(const TextStyle &style, double scale = 1.0);

// Gives a whole document the style: its default font, and the formats merged into every
// block and character (other properties stay). For documents that are shown: in an editor
// the merge would land on the undo stack.
void applyTextStyle(QTextDocument *document, const TextStyle &style, double scale = 1.0);

} // namespace ostrel
