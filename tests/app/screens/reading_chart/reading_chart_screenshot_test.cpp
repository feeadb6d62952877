// The reading chart with some books read, and the Psalms sheet half read: light and dark,
// English and Korean, at 800 x 600 and 1280 x 800. Saved when OSTREL_SCREENSHOTS names a
// folder; the checks hold either way.

#include "app/models/reading_mark.h"
#include "app/screens/reading_chart/book_sheet.h"
#include "app/screens/reading_chart/chart_book_row.h"
#include "app/screens/reading_chart/reading_chart_screen.h"
#include "app/screens/reading_chart/reading_chart_session.h"
#include "tests/app/screens/screen_fixture.h"
#include "tests/support/screenshots.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace ostrel;
using namespace ostrel::test;

namespace {


// Marks straight into the data: Ruth whole, Genesis partly, Psalms' odd chapters, John 1-7.
void markSome(ProfileService &profiles)
{
    ProfileData data = *profiles.activeData();
    const auto mark = [&data](const char *book, int from, int to, int step = 1) {
        for (int chapter = from; chapter <= to; chapter += step)
            data.readingMarks.append(ReadingMark{QString::fromLatin1(book), chapter, true, Timestamp::now()});
    };
    mark("rut", 1, 4);
    mark("gen", 1, 22);
    mark("psa", 1, 150, 2);
    mark("jhn", 1, 7);
    runTask(profiles.applyMergedData(data));
}

} // namespace

class ChartScreenshotTest : public ScreenTest {};

TEST_F(ChartScreenshotTest, ChartAndPsalmsSheet)
{
    markSome(profiles);
    settle();
    for (const ScreenLook &look : kScreenLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        auto *chart = new ReadingChartScreen(services);
        place(chart);
        ASSERT_TRUE(waitUntil([chart] { return chart->session()->hasBooks(); }));
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            window->resize(size);
            drainEvents(30);
            saveScreenshot(window, QStringLiteral("chart_%1_%2x%3").arg(look.name).arg(size.width()).arg(size.height()));
        }
        // Further down, the New Testament.
        auto *scroll = chart->findChild<QScrollArea *>("chart-scroll");
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() - 900);
        drainEvents(30);
        saveScreenshot(window, QStringLiteral("chart_scrolled_%1_1280x800").arg(look.name));

        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            window->resize(size);
            chart->bookRow("psa")->setFocus();
            QTest::keyClick(chart->bookRow("psa"), Qt::Key_Return);
            drainEvents(30);
            ASSERT_TRUE(window->findChild<BookSheet *>());
            saveScreenshot(window, QStringLiteral("chart_psalms_sheet_%1_%2x%3").arg(look.name).arg(size.width()).arg(size.height()));
            OverlayHost::of(window)->topModal()->dismiss();
            flushDeletes();
        }
    }
}
