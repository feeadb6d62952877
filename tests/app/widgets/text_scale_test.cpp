/*
 * Checks the reading-font helpers and two widget scopes. It steps the font size over its ladder,
 * derives the text scale from a size, and applies the threshold for large tab text. It also reads
 * the keyboard's state from the scope an ancestor provides, with the defaults that apply when no
 * scope is set.
 */
#include "app/theme/text_scale_scope.h"
#include "app/widgets/keyboard_scope.h"
#include "app/widgets/text_scale.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(TextScale, StepReadingFontOverTheLadder)
{
    struct Case {
        int direction;
        double current;
        double expected;
    };
    // The ladder runs from 14 to 28 in steps of 2. A value close to a rung counts as that rung, so
    // 18.05 down gives 16. A value between rungs moves to the next rung in the given direction, so
    // 19 down gives 18. A value off the ladder lands on the nearer end whatever the direction, so
    // 10 gives 14 and 40 gives 28.
    const Case cases[] = {
        {-1, 14, 14},    {+1, 14, 16},    {-1, 28, 26},    {+1, 28, 28},    // the ends stay
        {-1, 18, 16},    {+1, 18, 20},    {0, 18, 20},                      // no sign counts as up
        {-1, 14.05, 14}, {+1, 14.05, 16}, {-1, 27.95, 26}, {+1, 27.95, 28}, // within the tolerance
        {-1, 18.05, 16}, {+1, 17.95, 20},                                   // likewise, mid-ladder
        {-1, 19, 18},    {+1, 19, 20},    {-1, 15, 14},    {+1, 27, 28},    // between rungs
        {-1, 10, 14},    {+1, 10, 14},    {-1, 40, 28},    {+1, 40, 28},    // off the ladder
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(stepReadingFont(c.direction, c.current), c.expected)
            << "direction " << c.direction << " from " << c.current;
    }
}

TEST(TextScale, ScaleFollowsTheSizeWithinTheLadder)
{
    // The scale is the size clamped to 14..28 and divided by 18. For example, 21 gives 1.1667, 10
    // is clamped to 14 and gives 0.778, and 40 is clamped to 28 and gives 1.556.
    EXPECT_DOUBLE_EQ(textScaleFor(18), 1.0);
    EXPECT_DOUBLE_EQ(textScaleFor(21), 21.0 / 18);
    EXPECT_DOUBLE_EQ(textScaleFor(10), 14.0 / 18);
    EXPECT_DOUBLE_EQ(textScaleFor(40), 28.0 / 18);
    EXPECT_DOUBLE_EQ(textScaleFor(readingFontSize(nullptr)), 1.0) << "no profile data counts as 18";
}

TEST(TextScale, LargeTabTextAboveOnePointOneFive)
{
    // The leaf reads the scale through its parent, and each provide on the root replaces the
    // earlier value. The threshold is strict, so exactly 1.15 is not large.
    QWidget root;
    auto *leaf = new QWidget(&root);
    EXPECT_FALSE(largeTabText(leaf)) << "no scale handed down: 1";
    TextScaleScope::provide(&root, TextScale{1.15});
    EXPECT_FALSE(largeTabText(leaf));
    TextScaleScope::provide(&root, TextScale{1.2});
    EXPECT_TRUE(largeTabText(leaf));
    TextScaleScope::provide(&root, TextScale{textScaleFor(20)}); // 1.111
    EXPECT_FALSE(largeTabText(leaf));
    TextScaleScope::provide(&root, TextScale{textScaleFor(22)}); // 1.222
    EXPECT_TRUE(largeTabText(leaf));
}

TEST(KeyboardScope, UpAndInsetFromTheNearestScope)
{
    QWidget root;
    auto *leaf = new QWidget(&root);
    EXPECT_FALSE(keyboardUp(leaf));
    EXPECT_EQ(keyboardInset(leaf), 0);

    // Visibility and inset are separate fields of one value, each read as given. The test shows
    // that a nonzero inset does not make keyboardUp true.
    KeyboardScope::provide(&root, {true, 0});
    EXPECT_TRUE(keyboardUp(leaf));
    EXPECT_EQ(keyboardInset(leaf), 0);
    KeyboardScope::provide(&root, {false, 280});
    EXPECT_FALSE(keyboardUp(leaf)) << "an inset alone is not the scope saying visible";
    EXPECT_EQ(keyboardInset(leaf), 280);
}
