// The reader as a user sees it, saved when OSTREL_SCREENSHOTS names a folder: wide with the
// side panel, narrow with the chapter bar, three columns, a selection with the action bar, the
// translation panel open; light and dark; Korean texts. The checks hold either way.

#include "tests/app/screens/reader/reader_fixture.h"

#include "app/screens/reader/translation_button.h"
#include "tests/support/screenshots.h"

using namespace ostrel;
using namespace ostrel::test;

namespace {

void noHover(QWidget *window)
{
    QTest::mouseMove(window, QPoint(window->width() - 2, 2));
    drainEvents(20);
}

} // namespace

TEST_F(ReaderTest, ScreenshotsLightAndDark)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ThemeApplier::apply(window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        const QString suffix = dark ? "-dark" : "";
        runTask(profiles.addUnderline({"psa", 23, "4"}, HighlightColor::yellow));
        runTask(profiles.addBookmark({"psa", 23, "1"}));

        open("psa", 23, {1280, 800});
        noHover(window);
        ASSERT_NE(key("reader-passage-panel"), nullptr);
        saveScreenshot(window, "reader-wide" + suffix);
        delete stack;

        ReaderScreen *reader = open("gen", 1, {800, 600});
        noHover(window);
        saveScreenshot(window, "reader-narrow" + suffix);
        tapVerse("3");
        tapVerse("5");
        noHover(window);
        saveScreenshot(window, "reader-selection" + suffix);
        (void)reader;
        delete stack;
    }
}
