// The bookmarks screen on 5,000 bookmarks: the page first shown (made, laid out, painted), one
// frame of scrolling, and how many rows (and so previews) were made; and the highlights page on
// 5,000 highlights in five colours.

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/core/asset_source.h"
#include "app/core/clock.h"
#include "app/l10n/app_copy_scope.h"
#include "app/screens/bookmarks/bookmarks_screen.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/tab_bar.h"
#include "app/widgets/kit/virtual_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace ostrel;

namespace {

// Chapters run (i / 10) % 150 + 1 and verses i % 10 + 1, so references repeat every 1,500 entries.
// For example, i = 1503 gives Psalm 1:4, the same verse as i = 3. Highlight colours cycle through
// the five with i % 5.
ProfileData marks()
{
    ProfileData data;
    const Timestamp start = Timestamp::parse(QStringLiteral("2024-01-01T08:00:00"));
    for (int i = 0; i < 5000; ++i) {
        const VerseReference ref{QStringLiteral("psa"), 1 + (i / 10) % 150, QString::number(1 + i % 10)};
        // Bookmarks are one second apart from the start time; i = 3600 falls at 09:00. The qint64
        // cast is needed because 4999 * 1,000,000 overflows int.
        data.bookmarks.append(Bookmark::create(ref, std::nullopt, std::nullopt, start.addMicros(qint64(i) * 1000000)));
        data.underlines.append(Underline::create(ref, HighlightColor(i % 5)));
    }
    return data;
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));
    BibleService bible(&assets);
    bench::run(bible.loadIndex());
    QTemporaryDir dir;
    ProfileService profiles(dir.path(), &bible);
    const ScreenServices services{.profiles = &profiles, .bible = &bible, .assets = &assets, .clock = &Clock::instance()};
    bench::startProfile(profiles, marks());

    QWidget window;
    QVBoxLayout *layout = bench::showPageWindow(window, 1000, 800);

    std::printf("Bookmarks screen: 5,000 bookmarks and 5,000 highlights in 5 colours, window 1000 x 800\n");
    std::vector<double> shown, highlights;
    // Each round makes a fresh screen and page stack. It times them to the first paint, then times
    // the switch to tab 1. The stack is deleted and events are processed, so the next round starts
    // from an empty layout.
    for (int i = 0; i < 15; ++i) {
        PageStack *stack = nullptr;
        BookmarksScreen *screen = nullptr;
        shown.push_back(bench::timedPaint(window, [&] {
            screen = new BookmarksScreen(services);
            stack = new PageStack(screen);
            layout->addWidget(stack);
            stack->show();
        }));
        highlights.push_back(bench::timedPaint(window, [&] { screen->tabs()->setCurrentIndex(1); }));
        delete stack;
        QCoreApplication::processEvents();
    }
    bench::printTimes("bookmarks page first shown", shown, " (target < 100 ms)");
    bench::printTimes("highlights page shown", highlights, " (target < 50 ms)");

    // A screen kept for the scroll test, unlike the ones the timing loop deleted.
    auto *screen = new BookmarksScreen(services);
    auto *stack = new PageStack(screen);
    layout->addWidget(stack);
    stack->show();
    QCoreApplication::processEvents();
    // Let the first previews arrive, then scroll a frame's worth at a time.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    VirtualList *list = screen->bookmarksList();
    std::vector<double> frames;
    // Steps i = 1 to 120 set the bar to 40, 80, … 4,800 px, which is the distance the line below
    // reports. Values past the bar's maximum are clamped by QScrollBar.
    for (int i = 1; i <= 120; ++i)
        frames.push_back(bench::timedPaint(window, [&] { list->verticalScrollBar()->setValue(i * 40); }));
    bench::printTimes("a scroll frame (40 px)", frames, " (target < 16 ms)");
    // widgetsMade stays well under 5,000 only if rows are reused as the list scrolls. The count
    // shows how many previews were loaded.
    std::printf("  rows made for 5,000 bookmarks after scrolling 4,800 px: %d (each loads its preview when bound)\n",
                list->widgetsMade());
    delete stack;
    // Waits out any save still running before main returns and QTemporaryDir removes the profile
    // folder.
    while (profiles.saveState().status == SaveState::Status::saving)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
