/*
 * Builds fonts and line heights from a TextStyle, and makes new or altered styles.
 */
#include "app/theme/text_style.h"

#include <QFontMetricsF>

namespace ostrel {

QFont TextStyle::font(double scale) const
{
    QFont f(family);
    // From 96 logical pixels per inch to 72 points: a 16 px style at scale 1.25 is 20 px, 15 pt.
    f.setPointSizeF(size * scale * 72.0 / 96.0);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setItalic(italic);
    if (letterSpacing)
        f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    return f;
}

double TextStyle::lineHeight(double scale) const
{
    // With a factor the height is exact: 18 px at factor 1.5 gives 27 px, whatever the font's
    // metrics.
    if (height)
        return size * scale * *height;
    return QFontMetricsF(font(scale)).lineSpacing();
}

TextStyle makeTextStyle(double size, int weight, qint64 color, std::optional<double> height)
{
    TextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    s.height = height;
    return s;
}

TextStyle TextStyle::copyWith(std::optional<double> newSize, std::optional<int> newWeight,
                              std::optional<qint64> newColor) const
{
    TextStyle copy = *this;
    // An argument left unset keeps this style's value; family, italic, height and letter spacing
    // always carry over.
    if (newSize)
        copy.size = *newSize;
    if (newWeight)
        copy.weight = *newWeight;
    if (newColor)
        copy.color = *newColor;
    return copy;
}

} // namespace ostrel
