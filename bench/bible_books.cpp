// The Bible tab with the index loaded: the books page (66 books) first shown and a switch of
// its tabs; the two-column passage picker for Psalms (150 chapters) opened from its tile and a
// switch of book inside it; and a chapter picked, to the reader's first chapter drawn.

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/core/asset_source.h"
#include "app/core/clock.h"
#include "app/screens/bible_books/bible_books_screen.h"
#include "app/screens/bible_books/book_tile.h"
#include "app/screens/bible_books/testament_list.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/tab_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace ostrel;

namespace {

template <class Condition>
void spin(Condition condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// The UI thread's own working time: the machine's other load does not count, unlike the wall
// clock's time, which is printed beside it.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figures {
    std::vector<double> wall, cpu;
};

// Times a step to the window painted, on both clocks.
template <class Step>
void measure(Figures &into, QWidget &window, Step step)
{
    const double cpuStart = threadCpuMs();
    into.wall.push_back(bench::timedPaint(window, step));
    into.cpu.push_back(threadCpuMs() - cpuStart);
}

void print(const char *what, const Figures &figures, const char *target)
{
    bench::printTimes(what, figures.wall, target);
    bench::printTimes("  the same, UI thread's own time", figures.cpu, "");
}

QAbstractButton *button(PageStack *stack, const QString &key)
{
    return stack->top()->findChild<QAbstractButton *>(key);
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
    bench::startProfile(profiles, ProfileData());

    QWidget window;
    QVBoxLayout *layout = bench::showPageWindow(window, 1280, 800);
    std::printf("Bible tab: 66 books, window 1280 x 800, index loaded\n");

    Figures shown, tabSwitch, pickerOpen, bookSwitch, toReader;
    // The page made, loaded (the index is loaded already) and painted; no reading position
    // yet, so no reader opens by itself.
    for (int i = 0; i < 15; ++i) {
        BibleBooksScreen *screen = nullptr;
        PageStack *stack = nullptr;
        measure(shown, window, [&] {
            screen = new BibleBooksScreen(services);
            stack = new PageStack(screen);
            layout->addWidget(stack);
            stack->show();
            spin([&] { return !screen->isLoading(); });
        });
        measure(tabSwitch, window, [&] { screen->tabs()->setCurrentIndex(1); });
        measure(tabSwitch, window, [&] { screen->tabs()->setCurrentIndex(0); });
        delete stack;
        QCoreApplication::processEvents();
    }

    auto *screen = new BibleBooksScreen(services);
    auto *stack = new PageStack(screen);
    layout->addWidget(stack);
    stack->show();
    spin([&] { return !screen->isLoading(); });
    QCoreApplication::processEvents();
    for (int i = 0; i < 15; ++i) {
        // Psalms from its tile: the picker page made, laid out at its start offset, painted.
        screen->oldTestamentList()->ensureWidgetVisible(screen->oldTestamentList()->tile("psa"));
        QCoreApplication::processEvents();
        measure(pickerOpen, window, [&] {
            button(stack, "book-tile-psa")->click();
            spin([&] { return stack->top()->objectName() == QStringLiteral("passage-picker-page"); });
        });
        for (const char *id : {"isa", "pro", "psa"})
            measure(bookSwitch, window, [&] { button(stack, QStringLiteral("picker-book-") + id)->click(); });

        // A chapter picked, until the reader has drawn it.
        measure(toReader, window, [&] {
            button(stack, QStringLiteral("chapter-button-%1").arg(1 + i * 10))->click();
            spin([&] {
                auto *reader = qobject_cast<ReaderScreen *>(stack->top());
                return reader && !reader->session()->isLoading();
            });
        });
        stack->popUntil(screen);
        QCoreApplication::processEvents();
    }
    delete stack;
    QCoreApplication::processEvents();
    print("books page first shown", shown, " (target < 30 ms)");
    print("a tab switch", tabSwitch, " (target < 16 ms)");
    print("two-column picker for Psalms opened", pickerOpen, " (target < 50 ms)");
    print("a book switch in the picker", bookSwitch, " (target < 16 ms)");
    print("chapter picked to the reader's chapter drawn", toReader, " (target < 100 ms)");
    while (profiles.saveState().status == SaveState::Status::saving)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
