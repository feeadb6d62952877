#pragma once

// How the reading workspace shares its space between the Bible and the note pane, and which
// parts of the note pane fit. Pure rules, in logical pixels.

namespace ostrel {

inline constexpr double kReadingBarHeight = 32;
// Below this width the Bible and the note are stacked.
inline constexpr double kSideBySideMinWidth = 600;
// Side by side needs this much height, or kSideBySideMinHeightKeyboard while a keyboard is up.
inline constexpr double kSideBySideMinHeight = 212;
inline constexpr double kSideBySideMinHeightKeyboard = 180;
// Stacked with a keyboard up, a Bible pane lower than this is left out.
inline constexpr double kStackedMinBibleHeight = 72;
// A note pane lower than this, with a keyboard up, has no tool bar.
inline constexpr double kNotePaneMinToolBarHeight = 180;
inline constexpr double kLinkedRowHeight = 40;

bool useSideBySide(double width, double height, bool keyboardUp);

// Side by side: the Bible takes 5 parts and the note column 6 of what the 1-pixel divider
// leaves.
double sideBySideBibleWidth(double width);

struct StackedLayout {
    double bibleHeight = 0; // 0: no Bible pane
    bool showBar = true;

    bool operator==(const StackedLayout &) const = default;
};

// Stacked in `height`: the Bible on top (5 parts to the note's 6, of what the bar leaves),
// shrunk to leave the note 212 while a keyboard is up and then dropped when below 72.
StackedLayout stackedLayout(double height, bool bibleVisible, bool keyboardUp);

// Which parts of the note pane show, in a pane `height` high.
struct NotePaneParts {
    bool linkedRow = true;  // when there are linked verses at all
    bool toolBar = true;
    bool compactToolBar = false;

    bool operator==(const NotePaneParts &) const = default;
};

NotePaneParts notePaneParts(double height, bool keyboardUp);

} // namespace ostrel
