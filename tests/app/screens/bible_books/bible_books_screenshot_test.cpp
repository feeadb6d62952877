// Saves the Bible books page when OSTREL_SCREENSHOTS names a folder: with the banner and the
// account prompt, both tabs, at 800x600 and 1280x800, at the base text size and at 28, in
// light, dark and Korean. The checks hold either way.

#include "app/theme/theme_applier.h"
#include "tests/app/screens/bible_books/bible_books_fixture.h"
#include "tests/support/screenshots.h"

using namespace ostrel;
using namespace ostrel::test;

namespace {

TEST_F(BooksTest, Screenshots)
{
    startCloud();
    setPosition("2sa", 12);
    for (const ScreenLook &look : kScreenLooks) {
        for (const double scale : {1.0, 28.0 / 18}) {
            for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
                ThemeApplier::apply(window, look.dark ? AppTheme::darkTheme() : AppTheme::lightTheme(), scale);
                AppCopyScope::provide(window, AppCopy(look.language));
                open(size);
                // The page reopened the last chapter by itself; back to the books.
                ASSERT_EQ(stack->depth(), 2);
                stack->pop();
                drainEvents();
                ASSERT_TRUE(screen->accountPrompt());
                const QString name = QStringLiteral("bible_books_%1_%2x%3%4")
                                         .arg(look.name)
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(scale > 1 ? "_28" : "");
                saveScreenshot(window, name + "_ot");
                click("new-testament-tab");
                saveScreenshot(window, name + "_nt");
            }
        }
    }
}

} // namespace
