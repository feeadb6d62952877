// The reading chart on the shipped index (1,189 chapters) with 600 read: the page first
// rendered, the Psalms sheet opened, one toggle (sheet and chart in UI-thread time), and
// "Mark all read" on Psalms from none read (the whole run, and the longest single UI step).

#include "bench/bench_support.h"
#include "bench/ui_thread_time.h"
#include "bench/widget_bench.h"

#include "app/core/asset_source.h"
#include "app/core/clock.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/reading_chart/book_sheet.h"
#include "app/screens/reading_chart/chart_book_row.h"
#include "app/screens/reading_chart/reading_chart_screen.h"
#include "app/screens/reading_chart/reading_chart_session.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/widgets/kit/modal_overlay.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace ostrel;

namespace {

// 600 chapters read, spread over the books, none of Psalms.
ProfileData sixHundredRead(const BibleIndex &index)
{
    ProfileData data;
    const Timestamp now = Timestamp::now();
    int marked = 0;
    // Each round is a chapter number: round 1 marks chapter 1 of every book but Psalms, round 2
    // marks chapter 2 of every book that has one, and so on, until the count reaches 600.
    for (int round = 1; marked < 600; ++round) {
        for (const BookMeta &book : index.books) {
            // Books shorter than the round are passed over, and the check on marked stops the
            // count mid-round, so exactly 600 marks are made.
            if (book.id == QLatin1String("psa") || round > book.chapterCount || marked >= 600)
                continue;
            data.readingMarks.append(ReadingMark{book.id, round, true, now});
            ++marked;
        }
    }
    return data;
}

// The book is taken by value, so the coroutine keeps its own copy while setAll runs, not the
// caller's dereferenced result.
QCoro::Task<> markAll(ReadingChartSession *session, BookMeta book)
{
    co_await session->setAll(std::move(book), true);
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    bench::TimedApplicationOf<QApplication> app(argc, argv);
    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));
    BibleService bible(&assets);
    const BibleIndex index = bench::run(bible.loadIndex());
    QTemporaryDir dir;
    ProfileService profiles(dir.path(), &bible);
    const ScreenServices services{.profiles = &profiles, .bible = &bible, .assets = &assets, .clock = &Clock::instance()};
    bench::startProfile(profiles, sixHundredRead(index));

    QWidget window;
    QVBoxLayout *layout = bench::showPageWindow(window, 1000, 800);

    std::printf("Reading chart: %d books, 1,189 chapters, 600 read, window 1000 x 800\n", int(index.books.size()));
    std::vector<double> rendered;
    // Each round builds a new chart screen and paints it, then removes it, so every sample
    // measures a first render.
    for (int i = 0; i < 15; ++i) {
        PageStack *stack = nullptr;
        rendered.push_back(bench::timedPaint(window, [&] {
            stack = new PageStack(new ReadingChartScreen(services));
            layout->addWidget(stack);
            stack->show();
        }));
        // Deleting the stack before the next round keeps a single chart in the layout.
        delete stack;
        QCoreApplication::processEvents();
    }
    bench::printTimes("first render", rendered, " (target < 50 ms)");

    auto *chart = new ReadingChartScreen(services);
    auto *stack = new PageStack(chart);
    layout->addWidget(stack);
    stack->show();
    QCoreApplication::processEvents();
    std::vector<double> opened;
    for (int i = 0; i < 15; ++i) {
        // Emitting the row's activated signal opens the Psalms sheet without a mouse event.
        opened.push_back(bench::timedPaint(window, [&] { emit chart->bookRow(QStringLiteral("psa"))->activated(); }));
        // The sheet is dismissed and its deferred deletes flushed, so the next round opens a new
        // sheet rather than stacking one on a sheet still alive.
        OverlayHost::of(&window)->topModal()->dismiss();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    bench::printTimes("Psalms sheet (150 cells) opened", opened, " (target < 30 ms)");

    // The sheet stays open from here on, so each toggle pays for updating both the sheet and the
    // chart.
    emit chart->bookRow(QStringLiteral("psa"))->activated();
    QCoreApplication::processEvents();
    bench::UiThreadTime uiTime(app);
    std::vector<double> toggles;
    for (int i = 0; i < 40; ++i) {
        // With 40 rounds this walks chapters 1 to 40 once each; for example, i = 0 toggles chapter
        // 1.
        const int chapter = 1 + i % 150;
        // Each toggle flips the chapter's current state; Psalms starts unread, so every toggle
        // here marks a chapter read.
        const bool read = !profiles.isChapterRead(QStringLiteral("psa"), chapter);
        toggles.push_back(uiTime.measure([&] {
            return profiles.setChapterRead(QStringLiteral("psa"), chapter, read);
        }).uiMs);
    }
    bench::printTimes("a toggle: mark, save, sheet and chart (UI thread)", toggles, " (target < 16 ms)");

    // From none read.
    for (int chapter = 1; chapter <= 150; ++chapter) {
        // The toggles above left chapters 1 to 40 read, so they are cleared to let Mark all run
        // over all 150.
        if (profiles.isChapterRead(QStringLiteral("psa"), chapter))
            bench::run(profiles.setChapterRead(QStringLiteral("psa"), chapter, false));
    }
    // Resetting here makes the longest step cover only the Mark all run.
    app.resetLongestEvent();
    const bench::TaskTimes all =
        uiTime.measure([&] { return markAll(chart->session(), *chart->session()->book(QStringLiteral("psa"))); });
    std::printf("  Mark all read on Psalms (150 saves, one after another): %.0f ms in all, %.0f ms of it on the UI "
                "thread, longest single UI step %.2f ms (target < 16 ms)\n",
                all.wallMs, all.uiMs, app.longestEventNs() / 1e6);

    delete stack;
    // The event loop keeps running until no save is in progress, before dir and its store are
    // removed at return.
    while (profiles.saveState().status == SaveState::Status::saving)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
