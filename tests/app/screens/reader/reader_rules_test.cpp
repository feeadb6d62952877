// The reader's plain rules: which translations open and how the panel changes them, the list's
// margins, when the bottom bars slide, and which bars a small window keeps.

#include "app/screens/reader/reader_layout.h"
#include "app/screens/reader/translation_list.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ostrel;

namespace {

// Table tests for the reader's pure rule functions: which translations a reader starts with, how
// setting a base or toggling one changes the open list, the translation button's text and offer,
// the side padding and bottom margin of the chapter list, when the bottom bars slide, and which
// bars stay with a keyboard up. Each table runs its cases under SCOPED_TRACE, so a failure names
// its case. kAll and kShipped are the base-capable lists passed in. kShipped lacks "bsb", which is
// how the last StartingTranslations case and the last offer check see a translation that cannot be
// base.
const QStringList kAll{"hlv", "bsb", "web", "kjv"};
const QStringList kShipped{"hlv", "web", "kjv"};

} // namespace

TEST(TranslationList, StartingTranslations)
{
    struct Case {
        const char *name;
        std::optional<QStringList> given;
        QString current;
        QStringList baseCapable;
        QStringList expected;
    };
    // In every case here the first entry of the result is the base, and "krv" is not left in that
    // place. When "krv" leads, the first base-capable id behind it moves up ("bsb" in the first
    // case). When it stands alone, "hlv" is put before it even though "web" is current.
    const Case cases[] = {
        {"korean first gives way to the first base", QStringList{"krv", "bsb", "web"}, "hlv", kAll, {"bsb", "krv", "web"}},
        {"korean alone gets the primary as base", QStringList{"krv"}, "web", kAll, {"hlv", "krv"}},
        {"a given list keeps its order", QStringList{"web", "kjv", "hlv"}, "hlv", kAll, {"web", "kjv", "hlv"}},
        {"an empty list is no list", QStringList{}, "kjv", kAll, {"kjv"}},
        {"nothing given: the current translation", std::nullopt, "web", kAll, {"web"}},
        {"nothing given, an unknown current: the primary", std::nullopt, "xyz", kAll, {"hlv"}},
        {"a translation not shipped cannot be base", QStringList{"bsb", "web"}, "hlv", kShipped, {"web", "bsb"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(startingTranslations(c.given, c.current, c.baseCapable), c.expected);
    }
}

TEST(TranslationList, SetBaseAndToggle)
{
    // withBase swaps the first entry: "kjv" replaces "hlv" and the parallels keep their order
    // behind it.
    EXPECT_EQ(withBase({"hlv", "bsb", "web"}, "kjv"), QStringList({"kjv", "bsb", "web"}));
    EXPECT_EQ(withBase({"hlv", "bsb", "web"}, "web"), QStringList({"web", "bsb"})); // the old base leaves
    EXPECT_EQ(withBase({"hlv", "bsb"}, "hlv"), std::nullopt);                       // already base: no reload

    struct Case {
        const char *name;
        QStringList open;
        QString id;
        std::optional<QStringList> expected;
    };
    // A nullopt from toggledTranslation means the toggle is refused: removing "hlv" from {"hlv",
    // "krv"} would leave only "krv", which cannot be base. Removing a base promotes the next
    // base-capable id, so {"hlv", "krv", "web"} becomes {"web", "krv"}.
    const Case cases[] = {
        {"adds at the end", {"hlv"}, "web", QStringList{"hlv", "web"}},
        {"removes a parallel one", {"hlv", "bsb"}, "bsb", QStringList{"hlv"}},
        {"the last base-capable one stays", {"hlv", "krv"}, "hlv", std::nullopt},
        {"removing the base moves the next base-capable one first", {"hlv", "krv", "web"}, "hlv",
         QStringList{"web", "krv"}},
        {"korean comes and goes freely", {"web", "krv"}, "krv", QStringList{"web"}},
        {"korean is added behind", {"web"}, "krv", QStringList{"web", "krv"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toggledTranslation(c.open, c.id), c.expected);
    }
}

TEST(TranslationList, ButtonTextAndOffer)
{
    // The button shows the ids in upper case joined by " +", while "krv" is shown by its own label
    // instead.
    EXPECT_EQ(translationButtonText({"hlv"}), "HLV");
    EXPECT_EQ(translationButtonText({"hlv", "bsb", "web"}), "HLV +BSB +WEB");
    EXPECT_EQ(translationButtonText({"web", "krv"}), "WEB +\uAC1C\uC5ED\uD55C\uAE00");

    // The flag decides whether "krv" is appended after the base-capable list, which is otherwise
    // offered as given.
    EXPECT_EQ(offeredTranslations(false, kAll), QStringList({"hlv", "bsb", "web", "kjv"}));
    EXPECT_EQ(offeredTranslations(true, kAll), QStringList({"hlv", "bsb", "web", "kjv", "krv"}));
    EXPECT_EQ(offeredTranslations(true, kShipped), QStringList({"hlv", "web", "kjv", "krv"}));
}

TEST(ReaderLayout, SidePaddingAndBottomMargin)
{
    struct Case {
        int count;
        double width;
        double expected;
    };
    // Padding is (width - count x 760) / 2 once the width is more than count x 760 + 16, else 8.
    // For example, 1200 gives 440 / 2 = 220, two columns in 1600 give 80 / 2 = 40, and 777 gives
    // 17 / 2 = 8.5. An infinite width falls back to 8.
    const Case cases[] = {
        {3, 1000, 8},     // 1000 is not more than 3 x 760 + 16
        {1, 1200, 220},   // (1200 - 760) / 2
        {1, 776, 8},      // exactly 760 + 16 is not more
        {1, 777, 8.5},
        {2, 1600, 40},
        {1, std::numeric_limits<double>::infinity(), 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " columns in " << c.width);
        EXPECT_DOUBLE_EQ(readerSidePadding(c.count, c.width), c.expected);
    }
    // Wherever the chapter bar floats over the text the list leaves room for it.
    EXPECT_EQ(chapterListBottomMargin(true), 68);
    EXPECT_EQ(chapterListBottomMargin(false), 4);
    // And for the verse actions floating over it with the chapter bar.
    EXPECT_EQ(chapterListBottomMargin(true, 112), 180);
    // Extra room is added only when the bar floats: 68 + 112 = 180, while the margin below a
    // standing bar stays 4 whatever is passed.
    EXPECT_EQ(chapterListBottomMargin(false, 112), 4);
    // 900 is the first wide width, the same 899/900 pair used by BarsSlideOnNarrowWindowsOnly.
    EXPECT_FALSE(isWideReader(899));
    EXPECT_TRUE(isWideReader(900));
}

TEST(ReaderLayout, BarSlideThresholds)
{
    struct Case {
        const char *name;
        double offset;
        double delta;
        bool shown;
        BarSlide expected;
    };
    // A slide needs a move of at least 13 against the bars' state. Down 13 while shown hides them,
    // up 13 while hidden shows them, and 12 either way keeps them. At or above the top (offset 0
    // or less), an upward move of any size shows them, while a downward move there leaves shown
    // bars in place.
    const Case cases[] = {
        {"down 13 takes them out", 200, 13, true, BarSlide::slideOut},
        {"down 12 changes nothing", 200, 12, true, BarSlide::keep},
        {"up 13 brings them in", 200, -13, false, BarSlide::slideIn},
        {"up 12 changes nothing", 200, -12, false, BarSlide::keep},
        {"down while out stays out", 200, 40, false, BarSlide::keep},
        {"at the top they come in", 0, -5, false, BarSlide::slideIn},
        {"over the top they come in", -3, -3, false, BarSlide::slideIn},
        {"at the top shown ones stay", 0, 100, true, BarSlide::keep},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(barSlideFor(c.offset, c.delta, c.shown), c.expected);
    }
}

TEST(ReaderLayout, ChromeWithAKeyboard)
{
    struct Case {
        const char *name;
        bool noteOpen;
        bool keyboard;
        double height;
        double inset;
        ReaderBarsShown expected;
    };
    // The room left is height minus inset, and the bars only give way with both the note pane open
    // and a keyboard. 500 - 300 = 200 is under 228, so both go. 250, and 528 - 300 = 228, keep the
    // app bar and drop the chapter bar.
    const Case cases[] = {
        {"no keyboard", true, false, 500, 0, {true, true}},
        {"keyboard without the note pane", false, true, 500, 300, {true, true}},
        {"200 left is below 228: no bars at all", true, true, 500, 300, {false, false}},
        {"250 left keeps the app bar", true, true, 500, 250, {true, false}},
        {"exactly 228 left keeps the app bar", true, true, 528, 300, {true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readerBarsShown(c.noteOpen, c.keyboard, c.height, c.inset), c.expected);
    }
}
