// The reading chart: percentages, the whole Bible, testaments and books, the book sheet with its
// buttons and chapters, and marking whole books one run at a time.

#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/reading_chart/book_sheet.h"
#include "app/screens/reading_chart/chart_book_row.h"
#include "app/screens/reading_chart/chart_chapter_cell.h"
#include "app/screens/reading_chart/reading_chart_screen.h"
#include "app/screens/reading_chart/reading_chart_session.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/page_app_bar.h"
#include "app/widgets/kit/progress_spinner.h"
#include "tests/app/screens/screen_fixture.h"
#include "tests/support/bible_fixtures.h"
#include "tests/support/keyboard_checks.h"
#include "tests/support/memory_asset_source.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>

using namespace ostrel;
using namespace ostrel::test;
using namespace std::chrono_literals;

namespace {

// Opens the reading chart as an administrator on either the fixture's Bible or one the test passes
// in. It also adds lookups for the chart's rows, its book sheet, the sheet's buttons and chapter
// cells, and the reader a chapter opens.
class ChartTest : public ScreenTest {
protected:
    ReadingChartScreen *open(BibleService *from = nullptr)
    {
        services.handle.isAdmin = true;
        services.handle.bible = from ? from : &bible;
        chart = new ReadingChartScreen(services);
        place(chart);
        // Only the fixture's Bible is waited for. A Bible passed in may be holding its index back,
        // and the caller checks the loading state first.
        if (!from) {
            EXPECT_TRUE(waitUntil([this] { return chart->session()->hasBooks(); }));
        }
        return chart;
    }

    // Each chapter is written through the profile service one at a time, then the saves are
    // awaited so the chart has seen them before any check.
    void markRead(const QString &book, const QList<int> &chapters, bool read = true)
    {
        for (int chapter : chapters)
            runTask(profiles.setChapterRead(book, chapter, read));
        settle();
    }

    QString rowText(const QString &book) const
    {
        return chart->bookRow(book)->progressText();
    }

    // Opens the book's sheet by its row.
    BookSheet *openSheet(const QString &book)
    {
        // The click lands 20 in from the row's left edge, at half its height.
        ChartBookRow *row = chart->bookRow(book);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        drainEvents();
        // Gives nullptr when the click opened no sheet.
        return window->findChild<BookSheet *>();
    }

    QPushButton *button(const char *name) const { return key<QPushButton>(QString::fromLatin1(name)); }
    ChartChapterCell *cell(const QString &book, int chapter) const
    {
        return key<ChartChapterCell>(QStringLiteral("chart-chapter-%1-%2").arg(book).arg(chapter));
    }
    // Gives nullptr while the top of the stack is anything other than a reader.
    ReaderScreen *reader() const { return qobject_cast<ReaderScreen *>(stack->top()); }
    // Any modal on top counts, which in these tests is the book sheet.
    bool sheetOpen() const { return OverlayHost::of(window)->topModal() != nullptr; }

    ReadingChartScreen *chart = nullptr;
};

} // namespace

TEST(ReadingChartRules, PercentagesAreRoundedDown)
{
    const struct {
        int read;
        int total;
        int percent;
    } rows[] = {{1, 3, 33}, {2, 3, 66}, {1, 101, 0}, {0, 0, 0}, {3, 50, 6}, {50, 50, 100}, {600, 1189, 50}};
    for (const auto &row : rows)
        EXPECT_EQ(ReadingChartSession::percent(row.read, row.total), row.percent) << row.read << " / " << row.total;
}

TEST_F(ChartTest, TheWholeBibleTestamentsAndBooks)
{
    markRead("gen", {1, 2, 3});
    markRead("rut", {1, 2, 3, 4});
    markRead("jhn", {1});
    open();
    EXPECT_EQ(chart->objectName(), "reading-chart");
    EXPECT_EQ(chart->findChild<PageAppBar *>()->title(), "Bible reading chart");
    EXPECT_EQ(key<QLabel>("chart-summary-title")->text(), "Whole Bible");
    // 3 Genesis, 4 Ruth and 1 John chapters make 8. 8 of 1189 rounds down to 0.
    EXPECT_EQ(key<QLabel>("chart-summary-percent")->text(), "0%"); // 8 of 1,189
    EXPECT_EQ(key<QLabel>("chart-summary-progress")->text(), "8 / 1189 chapters");
    EXPECT_EQ(key<QLabel>("chart-hint")->text(), "Tap a chapter to read it. Press and hold to check it.");

    QWidget *old = key<QWidget>("chart-old-testament");
    QWidget *fresh = key<QWidget>("chart-new-testament");
    EXPECT_EQ(old->findChild<QLabel *>("chart-section-title")->text(), "Old Testament (39)");
    EXPECT_EQ(fresh->findChild<QLabel *>("chart-section-title")->text(), "New Testament (27)");
    EXPECT_EQ(old->findChild<QLabel *>("chart-section-percent")->text(), "0%");  // 7 of 929
    EXPECT_EQ(fresh->findChild<QLabel *>("chart-section-percent")->text(), "0%"); // 1 of 260

    // 3 of Genesis's 50 chapters is exactly 6%.
    EXPECT_EQ(rowText("gen"), "3 / 50 chapters \u00B7 6%");
    EXPECT_FALSE(chart->bookRow("gen")->isComplete());
    EXPECT_EQ(rowText("rut"), "4 / 4 chapters \u00B7 100%");
    EXPECT_TRUE(chart->bookRow("rut")->isComplete()) << "the check shows";
    EXPECT_EQ(rowText("jhn"), "1 / 21 chapters \u00B7 4%");
    EXPECT_EQ(chart->bookRow("gen")->name(), "Genesis");
    // The share is the read fraction, 3 / 50 = 0.06, not the rounded percent.
    EXPECT_DOUBLE_EQ(chart->bookRow("gen")->share(), 0.06);

    // A mark made elsewhere shows in place: the same row, its text and the totals again.
    ChartBookRow *genesis = chart->bookRow("gen");
    markRead("gen", {4});
    // The row pointer from before the new mark must still be the one shown, so the chart updates
    // rows in place instead of rebuilding them.
    EXPECT_EQ(chart->bookRow("gen"), genesis);
    // One more chapter gives 4 / 50 = 8%, and the whole Bible rises from 8 to 9.
    EXPECT_EQ(rowText("gen"), "4 / 50 chapters \u00B7 8%");
    EXPECT_EQ(key<QLabel>("chart-summary-progress")->text(), "9 / 1189 chapters");
}

TEST_F(ChartTest, AFullBookAndAnUnreadBook)
{
    markRead("rut", {1, 2, 3, 4});
    open();
    BookSheet *sheet = openSheet("rut");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(key<QLabel>("chart-sheet-title")->text(), "Ruth");
    EXPECT_EQ(key<QLabel>("chart-sheet-progress")->text(), "4 / 4 chapters \u00B7 100%");
    // A complete book has no next chapter and nothing left to mark, so only clearing is offered.
    EXPECT_FALSE(button("chart-read-next")->isEnabled());
    EXPECT_FALSE(button("chart-mark-all")->isEnabled());
    EXPECT_TRUE(button("chart-clear")->isEnabled());
    EXPECT_TRUE(cell("rut", 4)->isChecked());
    EXPECT_TRUE(cell("rut", 4)->isCheckable());
    // The sheet stands at 0.7 of its extent.
    EXPECT_DOUBLE_EQ(OverlayHost::of(window)->topModal()->sheetExtent(), 0.7);
    OverlayHost::of(window)->topModal()->dismiss();
    drainEvents();

    openSheet("jon");
    EXPECT_EQ(key<QLabel>("chart-sheet-progress")->text(), "0 / 4 chapters \u00B7 0%");
    EXPECT_TRUE(button("chart-read-next")->isEnabled());
    EXPECT_TRUE(button("chart-mark-all")->isEnabled());
    // For an untouched book the reverse holds: nothing to clear, everything else offered.
    EXPECT_FALSE(button("chart-clear")->isEnabled());
    EXPECT_FALSE(cell("jon", 1)->isChecked());
}

TEST_F(ChartTest, ReadNextOpensTheLowestUnreadChapter)
{
    // With chapters 1, 2 and 5 read, the lowest unread is 3, not 6.
    markRead("gen", {1, 2, 5});
    open();
    openSheet("gen");
    click("chart-read-next");
    EXPECT_FALSE(sheetOpen());
    ASSERT_TRUE(reader());
    EXPECT_EQ(reader()->session()->inputs().bookId, "gen");
    EXPECT_EQ(reader()->session()->inputs().chapter, 3);
    EXPECT_FALSE(reader()->session()->inputs().focusVerse);
    EXPECT_FALSE(reader()->session()->inputs().noteOpen);
    // The administrator flag set in open() must reach the reader's session.
    EXPECT_TRUE(reader()->session()->services().isAdmin);
    // The test ends only after the reader's load is done.
    ASSERT_TRUE(waitUntil([this] { return !reader()->session()->isLoading(); }));
}

TEST_F(ChartTest, ATapOpensAChapterAndOnlyALongPressMarksIt)
{
    open();
    openSheet("jon");
    QSignalSpy marks(&profiles, &ProfileService::partsChanged);

    // Held for the platform's hold interval: marked, and no reader.
    ChartChapterCell *second = cell("jon", 2);
    QTest::mousePress(second, Qt::LeftButton);
    // The wait allows the platform's hold interval plus 5000, so a slow run still sees the mark
    // the hold makes.
    ASSERT_TRUE(waitUntil([&] { return profiles.isChapterRead("jon", 2); },
                          QGuiApplication::styleHints()->mousePressAndHoldInterval() + 5000));
    QTest::mouseRelease(second, Qt::LeftButton);
    settle();
    EXPECT_TRUE(sheetOpen());
    EXPECT_TRUE(second->isChecked()) << "the sheet follows at once";
    EXPECT_EQ(rowText("jon"), "1 / 4 chapters \u00B7 25%") << "and the chart behind it";

    // A right click (or the menu key) toggles back; a mark with read false stays stored.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), second->mapToGlobal(QPoint(5, 5)));
    // The context menu event is sent straight to the cell, at (5, 5) in its coordinates.
    QCoreApplication::sendEvent(second, &menu);
    settle();
    EXPECT_FALSE(profiles.isChapterRead("jon", 2));
    EXPECT_FALSE(second->isChecked());
    // Unmarking keeps one stored mark with read false rather than removing it, so the list still
    // has one entry.
    EXPECT_EQ(profiles.activeData()->readingMarks.size(), 1);

    // A tap: the sheet closes and the reader opens; no mark changes.
    const int before = int(marks.count());
    // The spy count from before the tap must not grow, because opening a chapter writes nothing to
    // the profile.
    click("chart-chapter-jon-3");
    EXPECT_EQ(marks.count(), before);
    EXPECT_FALSE(profiles.isChapterRead("jon", 3));
    EXPECT_FALSE(sheetOpen());
    ASSERT_TRUE(reader());
    EXPECT_EQ(reader()->session()->inputs().chapter, 3);
    ASSERT_TRUE(waitUntil([this] { return !reader()->session()->isLoading(); }));
}

TEST_F(ChartTest, TheKeyboardMarksWithInsertAndOpensWithReturnOrSpace)
{
    open();
    BookSheet *sheet = openSheet("jon");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(buttonsDeafToReturn(sheet), "");

    // Insert marks the focused chapter and marks it unread again; a held key toggles once.
    ChartChapterCell *second = cell("jon", 2);
    second->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second, Qt::Key_Insert);
    settle();
    EXPECT_TRUE(profiles.isChapterRead("jon", 2));
    EXPECT_TRUE(sheetOpen());
    // A press, then an auto-repeated press (the last constructor argument), then a release.
    // Chapter 2 was read, so one toggle leaves it unread. If the repeat had also toggled, it would
    // end read again.
    QTest::keyPress(second, Qt::Key_Insert);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(second, &repeat);
    QTest::keyRelease(second, Qt::Key_Insert);
    settle();
    EXPECT_FALSE(profiles.isChapterRead("jon", 2));

    // "Mark all read" by Return, then Return and Space open a chapter as a tap does.
    button("chart-mark-all")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button("chart-mark-all"), Qt::Key_Return);
    // Mark all runs chapter by chapter, so the test waits until all four of Jonah's chapters count
    // as read.
    ASSERT_TRUE(waitUntil([this] { return chart->session()->readInBook(*chart->session()->book("jon")) == 4; }));
    settle();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Space");
        // The sheet from the mark-all step may still be open on the first pass. On the second pass
        // it was closed by the first key.
        if (!sheetOpen())
            openSheet("jon");
        ChartChapterCell *third = cell("jon", 3);
        third->setFocus(Qt::TabFocusReason);
        QTest::keyClick(third, key);
        drainEvents();
        EXPECT_FALSE(sheetOpen());
        ASSERT_TRUE(reader());
        EXPECT_EQ(reader()->session()->inputs().chapter, 3);
        EXPECT_TRUE(profiles.isChapterRead("jon", 3)) << "opening changes no mark";
        ASSERT_TRUE(waitUntil([this] { return !reader()->session()->isLoading(); }));
        // Popping the reader returns to the chart for the next key.
        stack->pop();
        drainEvents();
    }
}

TEST_F(ChartTest, MarkAllWritesOnlyTheUnreadChaptersOneAfterAnother)
{
    markRead("gen", {1, 2, 5});
    const QList<ReadingMark> before = profiles.activeData()->readingMarks;
    // The clock moves on so marks written by mark all get later times than the three kept ones. A
    // rewrite of those would show as a changed mark.
    clock.advance(10s);
    open();
    openSheet("gen");
    QList<int> readAtEachSave;
    // The window is the context object, so the connection ends with the window. Each profile
    // change records how many Genesis chapters are read at that moment.
    QObject::connect(&profiles, &ProfileService::partsChanged, window, [&] {
        int read = 0;
        for (int chapter = 1; chapter <= 50; ++chapter)
            read += profiles.isChapterRead("gen", chapter);
        readAtEachSave.append(read);
    });

    click("chart-mark-all");
    // While the run lasts, all three sheet buttons are disabled.
    EXPECT_FALSE(button("chart-mark-all")->isEnabled()) << "the buttons wait for the run";
    EXPECT_FALSE(button("chart-clear")->isEnabled());
    EXPECT_FALSE(button("chart-read-next")->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return chart->session()->readInBook(*chart->session()->book("gen")) == 50; }));
    settle();
    // 50 chapters minus the 3 already read gives 47 writes.
    ASSERT_EQ(readAtEachSave.size(), 47) << "one write per unread chapter";
    for (int i = 0; i < readAtEachSave.size(); ++i)
        EXPECT_EQ(readAtEachSave[i], 4 + i) << "each saved before the next";
    for (const ReadingMark &mark : before)
        EXPECT_TRUE(profiles.activeData()->readingMarks.contains(mark)) << "kept with its time";
    EXPECT_TRUE(button("chart-clear")->isEnabled());
    EXPECT_FALSE(button("chart-mark-all")->isEnabled());
    EXPECT_EQ(rowText("gen"), "50 / 50 chapters \u00B7 100%");
}

TEST_F(ChartTest, ClearDuringMarkAllEndsAllClear)
{
    markRead("psa", {1, 2, 3});
    open();
    openSheet("psa");
    click("chart-mark-all");
    const BookMeta psalms = *chart->session()->book("psa");
    // The second run starts while the first is under way (also after its sheet has closed).
    OverlayHost::of(window)->topModal()->dismiss();
    drainEvents();
    bool cleared = false;
    // A coroutine lambda called at once. Its values come in as parameters rather than captures, so
    // they are kept in the coroutine frame after the lambda object is gone. The flag is set only
    // when setAll has finished.
    [](ReadingChartSession *session, BookMeta book, bool *done) -> QCoro::Task<> {
        co_await session->setAll(book, false);
        *done = true;
    }(chart->session(), psalms, &cleared);
    // The timeout is long because the mark-all run over Psalms' 150 chapters and the clearing run
    // are both under way.
    ASSERT_TRUE(waitUntil([&] { return cleared; }, 60000));
    settle();
    EXPECT_EQ(chart->session()->readInBook(psalms), 0);
    // Clearing wins: Psalms ends with nothing read and no run still registered for it.
    EXPECT_FALSE(chart->session()->isRunning("psa"));
    EXPECT_EQ(rowText("psa"), "0 / 150 chapters \u00B7 0%");
}

TEST_F(ChartTest, AnIndexWithoutTheNewTestamentShowsNoSuchSection)
{
    MemoryAssetSource memory;
    memory.put("assets/bible/index.json", R"({
      "version": "HLV", "name": "Primary", "nameLocal": "Primary", "copyright": "c",
      "license": {"type": "PD", "note": "", "validFrom": "", "validTo": ""},
      "books": [{"code": "GEN", "id": "gen", "order": 1, "shortName": "Genesis", "longName": "Genesis", "chapterCount": 50}],
      "stats": {"bookCount": 1, "chapterCount": 50, "verseCount": 2, "footnoteCount": 0, "crossRefCount": 0}
    })");
    // Reads of the index are held back until openGate, so the chart can be seen before its books
    // arrive.
    memory.closeGate("assets/bible/index.json");
    BibleService slow(&memory);
    open(&slow);
    // The spinner shows while the index is held.
    EXPECT_TRUE(key<ProgressSpinner>("chart-loading")->isVisible()) << "until the index has loaded";
    memory.openGate("assets/bible/index.json");
    ASSERT_TRUE(waitUntil([this] { return chart->bookRow("gen") != nullptr; }));
    drainEvents();
    EXPECT_FALSE(key<ProgressSpinner>("chart-loading")->isVisible());
    EXPECT_TRUE(key<QWidget>("chart-old-testament")->isVisible());
    // The index lists only Genesis, so the New Testament section stays hidden and the totals count
    // only its 50 chapters.
    EXPECT_FALSE(key<QWidget>("chart-new-testament")->isVisible());
    EXPECT_EQ(key<QLabel>("chart-summary-progress")->text(), "0 / 50 chapters");
    // The chart uses the local BibleService, so the stack is deleted before that service and its
    // asset source go out of scope.
    delete stack;
    stack = nullptr;
}
