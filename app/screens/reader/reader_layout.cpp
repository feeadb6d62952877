/*
 * Turns window sizes, scroll moves and keyboard state into the reader's layout choices, using the
 * constants declared beside them.
 */
#include "app/screens/reader/reader_layout.h"

#include <cmath>

namespace ostrel {

bool isWideReader(double windowWidth)
{
    return windowWidth >= kWideReaderWidth;
}

double readerSidePadding(int columnCount, double listWidth)
{
    const double block = columnCount * kColumnBlockWidth;
    // With one column in a list 1000 wide, the block is 760 and 1000 exceeds 776, so each side
    // gets 120. At 770 wide, or with a non-finite width, the margin is 8.
    if (std::isfinite(listWidth) && listWidth > block + 16)
        return (listWidth - block) / 2;
    return 8;
}

double chapterListBottomMargin(bool barFloats, double actionBarHeight)
{
    return barFloats ? kListBottomMarginUnderBar + actionBarHeight : kListBottomMargin;
}

BarSlide barSlideFor(double offset, double delta, bool barsShown)
{
    if (offset <= 0)
        return barsShown ? BarSlide::keep : BarSlide::slideIn;
    if (delta > kBarSlideThreshold && barsShown)
        return BarSlide::slideOut;
    if (delta < -kBarSlideThreshold && !barsShown)
        return BarSlide::slideIn;
    return BarSlide::keep;
}

ReaderBarsShown readerBarsShown(bool noteOpen, bool keyboardUp, double windowHeight, double keyboardInset)
{
    const bool keyboard = noteOpen && keyboardUp;
    // The app bar can go only when the bottom bars have already gone.
    const bool compact = keyboard && windowHeight - keyboardInset < kCompactReaderHeight;
    return {!compact, !keyboard};
}

} // namespace ostrel
