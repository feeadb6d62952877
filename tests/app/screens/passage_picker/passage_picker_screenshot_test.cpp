// Saves the picker when OSTREL_SCREENSHOTS names a folder: the two-column page at 1280x800 and
// 800x600, the one-column page at 500x800, in light and dark, and in Korean. The checks hold
// either way.

#include "app/theme/theme_applier.h"
#include "tests/app/screens/passage_picker/picker_fixture.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshots.h"

using namespace ostrel;
using namespace ostrel::test;

namespace {

// Each opening is popped again before the next, so every shot shows one picker over the home page.
TEST_F(PickerTest, Screenshots)
{
    for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
        const QString tone = theme.brightness == Brightness::dark ? "dark" : "light";
        ThemeApplier::apply(window, theme);
        // Both sizes are wide enough for the two-column page, which the assertion below confirms
        // before each shot.
        for (QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            open(book("psa"), size);
            ASSERT_EQ(stack->top()->objectName(), "passage-picker-page");
            saveScreenshot(window, QStringLiteral("picker_two_column_%1_%2x%3").arg(tone).arg(size.width()).arg(size.height()));
            stack->pop();
        }
        // At 500 wide the picker opens the one-column chapters page instead.
        open(book("psa"), QSize(500, 800));
        ASSERT_EQ(stack->top()->objectName(), "picker-chapters-page");
        // Moves the focus from the first chapter to the second before the shot.
        press(Qt::Key_Down);
        saveScreenshot(window, "picker_one_column_" + tone);
        stack->pop();
    }
    ThemeApplier::apply(window, AppTheme::lightTheme(), 28.0 / 18);
    // The language switch stays in force to the end, so both Korean shots use it.
    AppCopyScope::provide(window, AppCopy(UiLanguage::ko));
    open(book("2sa"), QSize(1280, 800));
    saveScreenshot(window, "picker_two_column_ko_28");
    stack->pop();
    open(book("2sa"), QSize(500, 800));
    saveScreenshot(window, "picker_one_column_ko_28");
}

TEST_F(PickerTest, WholeAtTheLargestTextSize)
{
    // Every size in kLargeTextWindowSizes must still give the two-column page, and that page must
    // fit whole at the largest text size.
    for (QSize size : kLargeTextWindowSizes) {
        open(book("psa"), size);
        ASSERT_EQ(stack->top()->objectName(), "passage-picker-page");
        expectWholeAtLargestText(window, "picker_large_text", {}, {size});
        stack->pop();
    }
}

} // namespace
