/*
 * KeyboardScope::provide stores keyboard state on a widget. keyboardUp and keyboardInset read that
 * state from the nearest ancestor that has it, and give false and 0 when none does.
 */
#include "app/widgets/keyboard_scope.h"

#include <QWidget>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(KeyboardScope, UpAndInsetFromTheNearestScope)
{
    QWidget root;
    auto *leaf = new QWidget(&root);
    EXPECT_FALSE(keyboardUp(leaf));
    EXPECT_EQ(keyboardInset(leaf), 0);

    KeyboardScope::provide(&root, {true, 0});
    EXPECT_TRUE(keyboardUp(leaf));
    EXPECT_EQ(keyboardInset(leaf), 0);
    // Providing again on the same widget replaces the earlier state.
    KeyboardScope::provide(&root, {false, 280});
    EXPECT_FALSE(keyboardUp(leaf)) << "an inset alone is not the scope saying visible";
    EXPECT_EQ(keyboardInset(leaf), 280);
}
