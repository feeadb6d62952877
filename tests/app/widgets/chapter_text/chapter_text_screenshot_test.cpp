// Genesis 1 and Psalm 23 from the shipped text, with a footnote marker, a bookmark, two
// highlight colours and one selected verse, in light and dark; saved when OSTREL_SCREENSHOTS
// names a folder. The checks hold either way.

#include "app/theme/app_theme.h"
#include "tests/app/widgets/chapter_text/chapter_text_fixture.h"
#include "tests/support/screenshots.h"

using namespace ostrel;
using namespace ostrel::test;

namespace {

// The reader's selection tint: #062E62 at 15 %.
const QColor kSelectionTint = QColor::fromRgba(0x26062E62);

struct Sample {
    const char *name;
    const char *book;
    int chapter;
    const char *bookmarked;
    const char *yellow;
    const char *blue;
    const char *selected;
};

} // namespace

TEST_F(ChapterTextTest, ShippedChaptersInBothThemes)
{
    const Sample samples[] = {
        {"chapter_text-genesis_1", "gen", 1, "1", "3", "5", "7"},
        {"chapter_text-psalm_23", "psa", 23, "4", "1", "5", "3"},
    };
    for (const Sample &sample : samples) {
        for (const ThemeData &theme : {AppTheme::lightTheme(), AppTheme::darkTheme()}) {
            SCOPED_TRACE(sample.name);
            delete window;
            window = new QWidget;
            window->resize(760, 900);
            ThemeApplier::apply(window, theme);
            window->show();
            const Brightness brightness = theme.brightness;
            colors = {{sample.yellow, argbColor(AppTheme::getHighlightColor("yellow", brightness))},
                      {sample.blue, argbColor(AppTheme::getHighlightColor("blue", brightness))},
                      {sample.selected, kSelectionTint}};
            bookmarks = {sample.bookmarked};
            BibleChapterText *text = show(shippedChapter(sample.book, sample.chapter).verses);
            text->setContentsMargins(12, 8, 12, 8);
            drainEvents(20);

            // A few words selected by a drag, as a reader about to copy them.
            VerseColumn *column = text->column();
            const QPoint from = pieceCenter(column, 1, 0) - QPoint(60, 0);
            QTest::mousePress(column, Qt::LeftButton, {}, from);
            QTest::mouseMove(column, from + QPoint(40, 0));
            QTest::mouseMove(column, from + QPoint(170, 0));
            QTest::mouseRelease(column, Qt::LeftButton, {}, from + QPoint(170, 0));
            QTest::mouseMove(window, QPoint(window->width() - 2, window->height() - 2));
            drainEvents();
            EXPECT_TRUE(column->hasSelection());
            EXPECT_NE(region(QString("verse-row-") + sample.bookmarked), nullptr);
            EXPECT_NE(region(QString("verse-") + sample.selected), nullptr);
            saveScreenshot(window, QString(sample.name) + (brightness == Brightness::light ? "-light" : "-dark"));
        }
    }
}
