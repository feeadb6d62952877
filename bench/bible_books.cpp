// The Bible tab with the index loaded: the books page (66 books) first shown and a switch of
// its tabs; the two-column passage picker for Psalms (150 chapters) opened from its tile and a
// switch of book inside it; and a chapter picked, to the reader's first chapter drawn.

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/core/asset_source.h"
#include "app/screens/bible_books/bible_books_screen.h"
#include "app/screens/bible_books/book_tile.h"
#include "app/screens/bible_books/testament_list.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/services/bible/bible_service.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/kit/tab_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace ostrel;

namespace {

template <class Condition>
void spin(Condition condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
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
    bench::startProfile(profiles, ProfileData());

    QWidget window;
    QVBoxLayout *layout = bench::showPageWindow(window, 1280, 800);
    std::printf("Bible tab: 66 books, window 1280 x 800, index loaded\n");

    std::vector<double> shown, tabSwitch, pickerOpen, bookSwitch, toReader;
    for (int i = 0; i < 15; ++i) {
        PageStack *stack = nullptr;
        BibleBooksScreen *screen = nullptr;
        QElapsedTimer timer;
        timer.start();
        screen = new BibleBooksScreen({&profiles, nullptr, nullptr, nullptr, false, &bible, &assets});
        stack = new PageStack(screen);
        layout->addWidget(stack);
        stack->show();
        spin([&] { return !screen->isLoading(); });
        QCoreApplication::processEvents();
        window.repaint();
        shown.push_back(ms(timer));

        tabSwitch.push_back(bench::timedPaint(window, [&] { screen->tabs()->setCurrentIndex(1); }));
        tabSwitch.push_back(bench::timedPaint(window, [&] { screen->tabs()->setCurrentIndex(0); }));

        // Psalms from its tile: the picker page made, laid out at its start offset, painted.
        screen->oldTestamentList()->ensureWidgetVisible(screen->oldTestamentList()->tile("psa"));
        QCoreApplication::processEvents();
        pickerOpen.push_back(bench::timedPaint(window, [&] {
            button(stack, "book-tile-psa")->click();
            spin([&] { return stack->top()->objectName() == QStringLiteral("passage-picker-page"); });
        }));
        for (const char *id : {"isa", "pro", "psa"})
            bookSwitch.push_back(bench::timedPaint(window, [&] { button(stack, QStringLiteral("picker-book-") + id)->click(); }));

        // A chapter picked, until the reader has drawn it.
        timer.restart();
        button(stack, "chapter-button-23")->click();
        spin([&] {
            auto *reader = qobject_cast<ReaderScreen *>(stack->top());
            return reader && !reader->session()->isLoading();
        });
        QCoreApplication::processEvents();
        window.repaint();
        toReader.push_back(ms(timer));

        delete stack;
        QCoreApplication::processEvents();
    }
    bench::printTimes("books page first shown", shown, " (target < 30 ms)");
    bench::printTimes("a tab switch", tabSwitch, " (target < 16 ms)");
    bench::printTimes("two-column picker for Psalms opened", pickerOpen, " (target < 50 ms)");
    bench::printTimes("a book switch in the picker", bookSwitch, " (target < 16 ms)");
    bench::printTimes("chapter picked to the reader's chapter drawn", toReader, " (target < 100 ms)");
    while (profiles.saveState().status == SaveState::Status::saving)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
