#pragma once

// The reader's plain layout rules, in logical pixels: when the window counts as wide, the
// margins of the chapter list, when the bottom bars slide, and which bars a small window with
// an on-screen keyboard keeps.

namespace ostrel {

// From this window width on: the side passage panel, larger text, bars that never slide.
inline constexpr double kWideReaderWidth = 900;
inline constexpr double kSidePanelWidth = 300;
inline constexpr double kReaderAppBarHeight = 48;
inline constexpr double kChapterBarHeight = 52;
inline constexpr int kBarSlideMs = 180;
// A scroll event moving further than this slides the bottom bars.
inline constexpr double kBarSlideThreshold = 12;
// With an on-screen keyboard, a window with less height than this left above it has no app bar.
inline constexpr double kCompactReaderHeight = 228;
// A translation column's text block, centred when the list has room.
inline constexpr double kColumnBlockWidth = 760;
// Each of three or more columns side by side.
inline constexpr double kParallelColumnWidth = 280;
inline constexpr double kListTopMargin = 4;
inline constexpr double kListBottomMargin = 4;
// Room below the text for a chapter bar floating over it.
inline constexpr double kListBottomMarginUnderBar = 68;
// Verse text sizes before the user's text scale.
inline constexpr double kReaderFontSize = 18;
inline constexpr double kWideReaderFontSize = 21;

bool isWideReader(double windowWidth);

// The left and right margin of the chapter list: a block of 760 per column centred when the
// list is wider than that and 16 more, else 8.
double readerSidePadding(int columnCount, double listWidth);

// The margin below the chapter list: room for the chapter bar whenever it floats over the text
// (narrow windows, and wide ones with the book list hidden), and for the verse actions floating
// over it too while they show, so that the last verses can still be read and tapped.
double chapterListBottomMargin(bool barFloats, double actionBarHeight = 0);

enum class BarSlide { keep, slideIn, slideOut };

// What one scroll event does to the bottom bars of a narrow reader: at the top (offset 0 or
// less) they come in; a move down of more than 12 takes shown bars out, a move up of more than
// 12 brings hidden ones in; smaller moves change nothing.
BarSlide barSlideFor(double offset, double delta, bool barsShown);

// What a reader shows around its text.
struct ReaderBarsShown {
    bool appBar = true;
    bool bottomBars = true;
    bool operator==(const ReaderBarsShown &) const = default;
};

// With the note pane open and an on-screen keyboard up, the bottom bars go; so does the app
// bar when less than 228 of the window is left above the keyboard.
ReaderBarsShown readerBarsShown(bool noteOpen, bool keyboardUp, double windowHeight, double keyboardInset);

} // namespace ostrel
