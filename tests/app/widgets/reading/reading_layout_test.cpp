// Where the Bible and the note go, and which parts of the note pane fit.

#include "app/widgets/reading/reading_layout.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(ReadingLayout, SideBySideOrStackedAndTheStackedBibleHeight)
{
    struct Row {
        const char *name;
        double width;
        double height;
        bool keyboard;
        bool sideBySide;
        double bible; // stacked: the Bible's height with the Bible shown
        bool bar;     // stacked: whether the bar shows
    };
    // With the 32-high bar, the stacked Bible gets 5/11 of the rest: 212 gives 5 × 180 / 11. With
    // a keyboard it is also capped at the height minus 212: at 300, 5 × 268 / 11 ≈ 121.8 is cut to
    // 88. A result under 72 becomes 0, as 280 gives 68. Side by side needs a width of at least 600
    // and a height of 212, or 180 with a keyboard.
    const Row rows[] = {
        {"600 x 212: side by side", 600, 212, false, true, 5 * 180 / 11.0, true},
        {"599 wide: stacked", 599, 800, false, false, 5 * 768 / 11.0, true},
        {"600 x 211 without keyboard: stacked", 600, 211, false, false, 5 * 179 / 11.0, true},
        {"600 x 180 with keyboard: side by side", 600, 180, true, true, 0, false},
        {"600 x 179 with keyboard: stacked", 600, 179, true, false, 0, false},
        {"stacked at 800: 5 x 768 / 11", 500, 800, false, false, 349.0909090909, true},
        {"keyboard at 300: min(121.8, 88)", 500, 300, true, false, 88, true},
        {"keyboard at 280: 68 is below 72, the bar stays", 500, 280, true, false, 0, true},
        {"keyboard at 284: exactly 72 stays", 500, 284, true, false, 72, true},
        {"keyboard at 212: no Bible, the bar stays", 500, 212, true, false, 0, true},
        {"keyboard at 200: neither Bible nor bar", 500, 200, true, false, 0, false},
        {"a tiny window without keyboard", 500, 20, false, false, 0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(useSideBySide(row.width, row.height, row.keyboard), row.sideBySide);
        const StackedLayout stacked = stackedLayout(row.height, true, row.keyboard);
        EXPECT_NEAR(stacked.bibleHeight, row.bible, 1e-6);
        EXPECT_EQ(stacked.showBar, row.bar);
    }
}

TEST(ReadingLayout, AHiddenBibleLeavesTheBarAndTheNote)
{
    // A hidden Bible always has height 0. The bar still shows unless a keyboard leaves too little
    // height, as at 200.
    EXPECT_EQ(stackedLayout(800, false, false), (StackedLayout{0, true}));
    EXPECT_EQ(stackedLayout(300, false, true), (StackedLayout{0, true}));
    EXPECT_EQ(stackedLayout(200, false, true), (StackedLayout{0, false}));
}

TEST(ReadingLayout, SideBySideSharesFiveToSixBesideTheDivider)
{
    // One unit goes to the divider and the Bible takes 5/11 of the rest: (1101 − 1) × 5 / 11 =
    // 500.
    EXPECT_NEAR(sideBySideBibleWidth(1101), 500, 1e-9);
    EXPECT_NEAR(sideBySideBibleWidth(1280), 1279 * 5 / 11.0, 1e-9);
}

TEST(ReadingLayout, TheNotePaneDropsItsLinksAndToolBarForAKeyboard)
{
    // Without a keyboard the parts do not change, even at 100 high. With a keyboard the first flag
    // is always off, the second needs at least 180, and the third is set.
    EXPECT_EQ(notePaneParts(400, false), (NotePaneParts{true, true, false}));
    EXPECT_EQ(notePaneParts(100, false), (NotePaneParts{true, true, false}));
    EXPECT_EQ(notePaneParts(180, true), (NotePaneParts{false, true, true}));
    EXPECT_EQ(notePaneParts(179.5, true), (NotePaneParts{false, false, true}));
}
