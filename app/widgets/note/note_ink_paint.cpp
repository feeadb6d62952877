/*
 * Splits a stored ARGB value into alpha and rgb. Any rgb other than the two defaults keeps its
 * value, while the defaults map to the theme ink or, when translucent, to yellow at the same
 * alpha.
 */
#include "app/widgets/note/note_ink_paint.h"

namespace ostrel {

namespace {
constexpr qint64 kDarkDefaultInk = 0xFFECEDEA;
constexpr qint64 kLightDefaultInk = 0xFF000000;
constexpr qint64 kHighlightYellow = 0xFFCC00;
} // namespace

qint64 noteInkPaint(qint64 value, Brightness brightness)
{
    const qint64 alpha = (value >> 24) & 0xFF;
    const qint64 rgb = value & 0xFFFFFF;
    // An alpha of 0 counts as opaque, so 0x123456 is shown as 0xFF123456.
    const bool opaque = alpha == 0 || alpha == 0xFF;
    if (rgb != 0x000000 && rgb != 0x2C2C2C)
        return opaque ? (0xFF000000 | rgb) : ((alpha << 24) | rgb);
    if (opaque)
        return brightness == Brightness::dark ? kDarkDefaultInk : kLightDefaultInk;
    return (alpha << 24) | kHighlightYellow;
}

QColor noteInkColor(qint64 value, Brightness brightness)
{
    return QColor::fromRgba(static_cast<QRgb>(noteInkPaint(value, brightness)));
}

} // namespace ostrel
