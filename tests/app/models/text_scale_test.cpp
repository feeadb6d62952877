/*
 * Checks the reading-font step against a ladder of sizes from 14 to 28 in steps of 2, and the text
 * scale derived from a size relative to 18. A size near a rung counts as that rung, a size between
 * rungs moves to the next rung in the step's direction, and a size off the ladder lands on its
 * nearer end.
 */
#include "app/models/text_scale.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(TextScale, StepReadingFontOverTheLadder)
{
    struct Case {
        int direction;
        double current;
        double expected;
    };
    // For example, 17.95 stepped up gives 20 because it counts as the rung 18, not 18 itself, and
    // 19 stepped down gives 18 while stepped up it gives 20.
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
    // The scale is the size over 18 once the size is held to the ladder, so 10 gives 14/18 and 40
    // gives 28/18.
    EXPECT_DOUBLE_EQ(textScaleFor(18), 1.0);
    EXPECT_DOUBLE_EQ(textScaleFor(21), 21.0 / 18);
    EXPECT_DOUBLE_EQ(textScaleFor(10), 14.0 / 18);
    EXPECT_DOUBLE_EQ(textScaleFor(40), 28.0 / 18);
    EXPECT_DOUBLE_EQ(textScaleFor(readingFontSize(nullptr)), 1.0) << "no profile data counts as 18";
}
