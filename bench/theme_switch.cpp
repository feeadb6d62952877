// Restyling a long page in place: one text-size step and one switch between the light and
// the dark theme, on a page of 800 text widgets with a few of the kit's own around them.
// Each prints the apply call (the restyle itself), the layout that follows, and the whole
// frame with the page painted; then how long until the widgets out of sight, which measure
// their new text after the frame, have all done so.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_theme_switch

#include "bench/bench_support.h"

#include "app/theme/app_fonts.h"
#include "app/theme/deferred_font_changes.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

using namespace ostrel;

namespace {

constexpr int kTextWidgets = 800;
constexpr int kRounds = 15;

// A top bar, a row of buttons and a field, then 800 labels: every tenth a title in a card
// of the theme, the rest body text.
QWidget *longPage()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *bar = new QWidget(page);
    setThemeRole(bar, ThemeRole::topBar);
    auto *barRow = new QHBoxLayout(bar);
    auto *title = new QLabel(QStringLiteral("Genesis 1"), bar);
    setThemeRole(title, ThemeRole::topBarTitle);
    barRow->addWidget(title);
    column->addWidget(bar);
    auto *actions = new QHBoxLayout;
    auto *save = new QPushButton(QStringLiteral("Save"), page);
    setThemeRole(save, ThemeRole::filledButton);
    actions->addWidget(save);
    actions->addWidget(new QPushButton(QStringLiteral("Cancel"), page));
    actions->addWidget(new QLineEdit(page));
    column->addLayout(actions);
    for (int i = 0; i < kTextWidgets; ++i) {
        auto *label = new QLabel(QStringLiteral("%1 In the beginning, God created the heavens and the earth.").arg(i),
                                 page);
        if (i % 10 == 0) {
            setThemeRole(label, ThemeRole::card);
            setTextStyleRole(label, TextStyleRole::titleMedium);
        }
        column->addWidget(label);
    }
    return page;
}

struct Figures {
    double restyle; // the apply call: every widget has its new font and colours
    double layout;  // then the layout that follows
    double frame;   // all of it, with the page painted
    double frameWorst;
    double frameCpu; // the frame in the UI thread's processor time (apart from waits on a busy machine)
    double settled;  // until every widget out of sight has its new size too
    double turns;    // the event-loop passes that took after the frame
};

template <class Step>
Figures mediansOf(Step step)
{
    std::vector<double> restyle, layout, frame, cpu, settled, turns;
    for (int i = 0; i < kRounds; ++i) {
        const double cpuStart = bench::threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        step(i);
        restyle.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        layout.push_back(timer.nsecsElapsed() / 1e6 - restyle.back());
        QCoreApplication::processEvents();
        frame.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(bench::threadCpuMs() - cpuStart);
        int turn = 0;
        for (; DeferredFontChanges::pending(); ++turn)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settled.push_back(timer.nsecsElapsed() / 1e6);
        turns.push_back(turn);
    }
    return {bench::median(restyle), bench::median(layout), bench::median(frame),
            *std::max_element(frame.begin(), frame.end()), bench::median(cpu), bench::median(settled),
            bench::median(turns)};
}

void print(const char *what, const Figures &f)
{
    std::printf("%s, %d text widgets: median %.2f ms restyle (target < 20 ms); then layout %.2f ms; "
                "whole frame %.2f ms (worst %.2f ms; %.2f ms of the UI thread's processor time); "
                "every widget out of sight resized by %.2f ms, %.0f event-loop passes after the frame\n",
                what, kTextWidgets, f.restyle, f.layout, f.frame, f.frameWorst, f.frameCpu, f.settled, f.turns);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    loadAppFonts(QStringLiteral(OSTREL_SOURCE_DIR "/assets/fonts"));
    QWidget window;
    window.resize(800, 900);
    auto *layout = new QVBoxLayout(&window);
    auto *scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    scroll->setWidget(longPage());
    layout->addWidget(scroll);
    const ThemeData light = AppTheme::lightTheme();
    const ThemeData dark = AppTheme::darkTheme();
    ThemeApplier::apply(&window, light, 1.0);
    window.show();
    QCoreApplication::processEvents();

    // 18 -> 20 -> 18 ...: the scale of one rung of the reading sizes.
    print("text-size step", mediansOf([&](int i) { ThemeApplier::apply(&window, light, i % 2 ? 1.0 : 20.0 / 18.0); }));

    ThemeApplier::apply(&window, light, 1.0);
    QCoreApplication::processEvents();
    print("theme switch", mediansOf([&](int i) { ThemeApplier::apply(&window, i % 2 ? light : dark, 1.0); }));

    // Half way down the page: the rows above take their size after the frame, the row at the
    // top stays where it is.
    ThemeApplier::apply(&window, light, 1.0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    print("text-size step half way down",
          mediansOf([&](int i) { ThemeApplier::apply(&window, light, i % 2 ? 1.0 : 20.0 / 18.0); }));
    return 0;
}
