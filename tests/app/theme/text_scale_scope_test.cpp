/*
 * Checks that largeTabText reads the text scale handed down by the nearest TextScaleScope and is
 * true only above 1.15; with no scope the scale counts as 1. textScaleFor(20) is 20/18 ≈ 1.111,
 * below the line, and textScaleFor(22) ≈ 1.222, above it.
 */
#include "app/models/text_scale.h"
#include "app/theme/text_scale_scope.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(TextScale, LargeTabTextAboveOnePointOneFive)
{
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
