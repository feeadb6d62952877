/*
 * Builds the three Bible text styles from one size; verseNumber and sectionHeading scale it, so
 * size 20 gives numbers at 14 and headings at 22.
 */
#include "app/theme/app_text_styles.h"

namespace ostrel {

TextStyle AppTextStyles::verseText(double size)
{
    TextStyle s = makeTextStyle(size, 400, 0xFF16213A, 1.8);
    s.letterSpacing = 0.2;
    return s;
}

TextStyle AppTextStyles::verseNumber(double size)
{
    return makeTextStyle(size * 0.7, 600, 0xFF2F6CA8, 1.8);
}

TextStyle AppTextStyles::sectionHeading(double size)
{
    return makeTextStyle(size * 1.1, 600, 0xFF16213A, 2.0);
}

} // namespace ostrel
