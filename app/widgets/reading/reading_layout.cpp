/*
 * Pure functions behind the reading workspace's geometry: whether the panes sit side by side, the
 * Bible's share of the width, the stacked heights, and which parts of the note pane show.
 */
#include "app/widgets/reading/reading_layout.h"

#include <algorithm>

namespace ostrel {

bool useSideBySide(double width, double height, bool keyboardUp)
{
    const double minHeight = keyboardUp ? kSideBySideMinHeightKeyboard : kSideBySideMinHeight;
    return width >= kSideBySideMinWidth && height >= minHeight;
}

double sideBySideBibleWidth(double width)
{
    // For example, width 1101 leaves 1100 after the divider, which gives the Bible 500 and the
    // note 600.
    return std::max(0.0, width - 1) * 5 / 11;
}

StackedLayout stackedLayout(double height, bool bibleVisible, bool keyboardUp)
{
    StackedLayout layout;
    if (bibleVisible) {
        // For example, height 692 gives (692 − 32) × 5 / 11 = 300; with a keyboard up it stays
        // 300, since 692 − 212 = 480 is larger.
        double b = 5 * (height - kReadingBarHeight) / 11;
        if (keyboardUp) {
            b = std::min(b, height - kSideBySideMinHeight);
            if (b < kStackedMinBibleHeight)
                b = 0;
        }
        layout.bibleHeight = std::max(0.0, b);
    }
    // The bar is hidden only when a keyboard is up, no Bible shows and the height is below 212.
    layout.showBar = !(keyboardUp && layout.bibleHeight == 0 && height < kSideBySideMinHeight);
    return layout;
}

NotePaneParts notePaneParts(double height, bool keyboardUp)
{
    NotePaneParts parts;
    parts.linkedRow = !keyboardUp;
    parts.toolBar = !(keyboardUp && height < kNotePaneMinToolBarHeight);
    parts.compactToolBar = keyboardUp;
    return parts;
}

} // namespace ostrel
