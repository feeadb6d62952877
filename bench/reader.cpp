// The reader as a user drives it, on the shipped Bible text, under the app's theme, in a window
// of 1280 x 800 with the book list beside the text:
// - the next chapter with the base and two parallel columns (the primary text, WEB and KJV),
//   Psalms 100 to 150: from the right-arrow key to the new chapter laid out, and to it painted;
// - selecting 20 verses of Psalm 119 one by one (each tap to the row repainted), then colouring
//   them (the colour chosen to the message, and on to every save and redraw);
// - the keyboard alone on Psalm 119 in three columns: the verse cursor moved, a verse selected,
//   the selection extended, and a chapter opened from the chapter grid (the arrows in the grid,
//   then Return); each from its key to the window repainted;
// - restyles on Psalm 119 in three columns with the book list beside: a text-size step from the
//   A+ or A- press to the window repainted (the app's own path: the profile saves and notifies,
//   the window takes the new text scale), with the restyle call apart; and a theme switch;
// - the reader's first frame in a running program, and the parts made when first needed;
// - a cold start of the program on a store where one profile read Genesis 1: build/ostrel
//   --quit-after-first-chapter, which prints the time from its start to the chapter the home
//   screen reopens drawn (give the program's path as the first argument).
// The shipped primary slot holds the World English Bible and says so, which offers the "web"
// bundle once; the benchmark reads its index as the Norvan text's, so three columns stand.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_reader build/ostrel
// (add --only=restyles, or chapters, select, keys, first, cold, for one part)

#include "bench/bench_support.h"
#include "bench/ui_thread_time.h"
#include "bench/widget_bench.h"

#include "app/core/asset_source.h"
#include "app/core/clock.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/text_scale.h"
#include "app/screens/reader/chapter_columns.h"
#include "app/screens/reader/reader_screen.h"
#include "app/screens/reader/reader_session.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/services/settings/app_settings.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/chapter_text/chapter_region.h"
#include "app/widgets/chapter_text/verse_column.h"
#include "app/widgets/kit/overlay_host.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/passage/chapter_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ostrel;
using ostrel::bench::median;

namespace {

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the event loop until the condition holds.
template <class Condition>
void spin(Condition condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// A press and release at the point, as a mouse click delivers them.
void click(QWidget *widget, QPointF at)
{
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void report(const char *what, std::vector<double> values)
{
    const double worst = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    std::printf("%-58s median %7.2f ms   worst %7.2f ms   (%zu runs)\n", what, median(values), worst, values.size());
}

// The repository's assets, the primary index labelled as the Norvan text's.
class NorvanLabelledAssets : public AssetSource {
public:
    QCoro::Task<QByteArray> load(QString path) override
    {
        QByteArray bytes = co_await m_files.load(path);
        if (path == QStringLiteral("assets/bible/index.json")) {
            QJsonObject index = QJsonDocument::fromJson(bytes).object();
            index.insert("version", "HLV");
            index.insert("name", "Ostrel (HLV 2015)");
            bytes = QJsonDocument(index).toJson(QJsonDocument::Compact);
        }
        co_return bytes;
    }
    bool exists(const QString &path) const override { return m_files.exists(path); }

private:
    FileAssetSource m_files{QStringLiteral(OSTREL_SOURCE_DIR)};
};

// One key to the focus widget, as the keyboard delivers it.
void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
}

struct Bench {
    QTemporaryDir folder;
    NorvanLabelledAssets assets;
    BibleService bible{&assets};
    ProfileService profiles{folder.path(), &bible};
    const ScreenServices services{.profiles = &profiles, .bible = &bible, .assets = &assets, .clock = &Clock::instance()};
    QWidget window;
    PageStack *stack = nullptr;

    Bench()
    {
        bench::prepareWindow(window, 1280, 800);
        AppCopyScope::provide(&window, AppCopy(UiLanguage::en));
        bench::run(profiles.initialize());
        const UserProfile profile = bench::run(profiles.createProfile(QStringLiteral("Reader"))).profile;
        bench::run(profiles.selectProfile(profile.id));
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.show();
    }

    ReaderScreen *open(const QString &bookId, int chapter, QStringList translations)
    {
        delete stack;
        ReaderInputs inputs;
        inputs.bookId = bookId;
        inputs.chapter = chapter;
        inputs.translations = std::move(translations);
        auto *reader = new ReaderScreen(services, std::move(inputs));
        stack = new PageStack(reader, &window);
        window.layout()->addWidget(stack);
        stack->show();
        spin([reader] { return !reader->session()->isLoading(); });
        window.repaint();
        return reader;
    }
};

void nextChapters(Bench &bench)
{
    ReaderScreen *reader = bench.open("psa", 100, {"hlv", "web", "kjv"});
    QWidget *keys = reader->findChild<QWidget *>("reader-keys");
    std::vector<double> laidOut;
    std::vector<double> painted;
    for (int chapter = 101; chapter <= 150; ++chapter) {
        bool loaded = false;
        const auto connection = QObject::connect(reader, &ReaderScreen::loadFinished, [&] { loaded = true; });
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(keys, &press);
        spin([&] { return loaded; });
        // The layouts around learn the new columns' heights; every column lays its text out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (BibleChapterText *text : reader->columns()->texts())
            text->column()->ensureLaidOut();
        laidOut.push_back(ms(timer));
        bench.window.repaint();
        painted.push_back(ms(timer));
        QObject::disconnect(connection);
        if (reader->session()->chapterNumber() != chapter || reader->columns()->texts().size() != 3)
            std::printf("warning: Psalm %d did not show in three columns\n", chapter);
        QCoreApplication::processEvents();
    }
    report("next chapter, 3 columns, key to laid out (Psalms 101-150)", laidOut);
    report("next chapter, 3 columns, key to painted", painted);
}

void selectAndColour(Bench &bench)
{
    ReaderScreen *reader = bench.open("psa", 119, {"hlv", "web", "kjv"});
    std::vector<double> taps;
    for (int verse = 1; verse <= 20; ++verse) {
        auto *cell = reader->findChild<ChapterRegion *>(QStringLiteral("verse-%1").arg(verse));
        if (!cell) {
            std::printf("warning: verse %d has no number cell\n", verse);
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        click(cell->column(), QRectF(cell->rect()).center());
        bench.window.repaint();
        taps.push_back(ms(timer));
    }
    report("select one verse more (of 20), tap to repainted", taps);

    reader->findChild<QAbstractButton *>("verse-color")->click();
    spin([&] { return bench.window.findChild<QWidget *>("verse-color-yellow") != nullptr; });
    QCoreApplication::processEvents();
    auto *yellow = bench.window.findChild<QAbstractButton *>("verse-color-yellow");
    int notifications = 0;
    QObject::connect(&bench.profiles, &ProfileService::changed, [&] { ++notifications; });
    QElapsedTimer timer;
    timer.start();
    yellow->click();
    bench.window.repaint();
    const double applied = ms(timer);
    spin([&] { return notifications >= 20; });
    bench.window.repaint();
    const double saved = ms(timer);
    report("colour 20 verses: choice to message and repaint", {applied});
    report("colour 20 verses: choice to all 20 saved and redrawn", {saved});
    if (bench.profiles.underlines().size() != 20)
        std::printf("warning: %lld verses coloured\n", qlonglong(bench.profiles.underlines().size()));
}

// A store as a user leaves it after reading Genesis 1 once: English chosen, the welcome
// seen, one profile.
void prepareStore(const QString &folder)
{
    AppSettings settings(folder);
    bench::run(settings.load());
    bench::run(settings.chooseLanguage(UiLanguage::en));
    bench::run(settings.markWelcomeSeen());
    ProfileService profiles(folder);
    bench::run(profiles.initialize());
    bench::run(profiles.selectProfile(bench::run(profiles.createProfile(QStringLiteral("Reader"))).profile.id));
    bench::run(profiles.updateReadingPosition(ReadingPosition::create(QStringLiteral("gen"), 1)));
    bench::run(profiles.flush());
}

void keyboardActions(Bench &bench)
{
    ReaderScreen *reader = bench.open("psa", 119, {"hlv", "web", "kjv"});
    reader->findChild<QWidget *>("reader-keys")->setFocus();
    QCoreApplication::processEvents();
    const auto timed = [&bench](int code, Qt::KeyboardModifiers modifiers) {
        QElapsedTimer timer;
        timer.start();
        key(code, modifiers);
        bench.window.repaint();
        return ms(timer);
    };
    std::vector<double> select;
    std::vector<double> move;
    std::vector<double> extend;
    for (int round = 0; round < 10; ++round) {
        select.push_back(timed(Qt::Key_Space, Qt::NoModifier)); // select, then unselect
        select.push_back(timed(Qt::Key_Space, Qt::NoModifier));
        for (int i = 0; i < 4; ++i)
            move.push_back(timed(Qt::Key_Down, Qt::NoModifier));
        for (int i = 0; i < 2; ++i)
            extend.push_back(timed(Qt::Key_Down, Qt::ShiftModifier));
        QCoreApplication::processEvents();
    }
    report("keys: verse cursor down one verse, key to repainted", move);
    report("keys: Space selects or unselects, key to repainted", select);
    report("keys: Shift+Down extends the selection, key to repainted", extend);

    reader = bench.open("psa", 100, {"hlv", "web", "kjv"});
    std::vector<double> gridMove;
    std::vector<double> opened;
    for (int chapter = 101; chapter <= 120; ++chapter) {
        auto *grid = reader->findChild<ChapterGrid *>("panel-chapter-grid-psa");
        if (!grid) {
            std::printf("warning: no chapter grid beside the text\n");
            return;
        }
        grid->focusTabStop();
        QCoreApplication::processEvents();
        gridMove.push_back(timed(Qt::Key_Right, Qt::NoModifier));
        bool loaded = false;
        const auto connection = QObject::connect(reader, &ReaderScreen::loadFinished, [&] { loaded = true; });
        QElapsedTimer timer;
        timer.start();
        key(Qt::Key_Return);
        spin([&] { return loaded; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (BibleChapterText *text : reader->columns()->texts())
            text->column()->ensureLaidOut();
        bench.window.repaint();
        opened.push_back(ms(timer));
        QObject::disconnect(connection);
        if (reader->session()->chapterNumber() != chapter)
            std::printf("warning: Return in the grid did not open Psalm %d\n", chapter);
        QCoreApplication::processEvents();
    }
    report("keys: an arrow in the chapter grid, key to repainted", gridMove);
    report("keys: Return in the chapter grid, key to chapter painted", opened);
}

void restyles(Bench &bench)
{
    ReaderScreen *reader = bench.open("psa", 119, {"hlv", "web", "kjv"});
    if (!reader->findChild<QWidget *>("reader-passage-panel"))
        std::printf("warning: no book list beside the text\n");
    const ThemeData light = AppTheme::lightTheme();
    const ThemeData dark = AppTheme::darkTheme();
    // As the app does: the active profile's font size gives the window its text scale.
    QElapsedTimer applyTimer;
    std::vector<double> applied;
    bool notified = false;
    const auto connection = QObject::connect(&bench.profiles, &ProfileService::partsChanged,
                                             [&](ProfileService::Changes parts) {
                                                 if (!(parts & ProfileService::Change::fontSize))
                                                     return;
                                                 applyTimer.start();
                                                 const double size = readingFontSize(bench.profiles.activeData().get());
                                                 ThemeApplier::apply(&bench.window, light, textScaleFor(size));
                                                 applied.push_back(ms(applyTimer));
                                                 notified = true;
                                             });
    const auto painted = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (BibleChapterText *text : reader->columns()->texts())
            text->column()->ensureLaidOut();
        bench.window.repaint();
    };
    // A text-size step lays out what shows at once and the rest in slices after the frame:
    // the frame is what the layouts around and a repaint make of it, without forcing the rest.
    const auto frame = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        bench.window.repaint();
    };
    const auto settled = [&] {
        for (BibleChapterText *text : reader->columns()->texts()) {
            if (!text->column()->fullyLaidOut())
                return false;
        }
        return true;
    };
    auto *app = static_cast<bench::TimedApplicationOf<QApplication> *>(QCoreApplication::instance());
    std::vector<double> frames;
    std::vector<double> afterApply;
    std::vector<double> cpu;
    std::vector<double> rest;
    std::vector<double> restCpu;
    std::vector<double> longest;
    for (int round = 0; round < 16; ++round) {
        // 18 -> 20 -> 18 ...
        auto *button = reader->findChild<QAbstractButton *>(round % 2 ? "textScaleDown" : "textScaleUp");
        notified = false;
        const double cpuStart = bench::threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        button->click();
        spin([&] { return notified; });
        frame();
        frames.push_back(ms(timer));
        afterApply.push_back(ms(applyTimer));
        const double cpuFrame = bench::threadCpuMs();
        cpu.push_back(cpuFrame - cpuStart);
        app->resetLongestEvent();
        spin(settled);
        rest.push_back(ms(timer));
        restCpu.push_back(bench::threadCpuMs() - cpuFrame);
        longest.push_back(double(app->longestEventNs()) / 1e6);
        QCoreApplication::processEvents();
    }
    QObject::disconnect(connection);
    report("text-size step, 3 columns + book list: restyle call", applied);
    report("text-size step: restyle call to painted", afterApply);
    report("text-size step: press to painted (with the save)", frames);
    report("text-size step: press to painted, UI thread's CPU time", cpu);
    report("text-size step: press to every block laid out", rest);
    report("text-size step: after the frame, UI CPU to lay out the rest", restCpu);
    report("text-size step: after the frame, longest single event", longest);

    std::vector<double> themeFrames;
    std::vector<double> themeApplied;
    std::vector<double> themeCpu;
    for (int round = 0; round < 16; ++round) {
        const double cpuStart = bench::threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        ThemeApplier::apply(&bench.window, round % 2 ? light : dark, 1.0);
        themeApplied.push_back(ms(timer));
        painted();
        themeFrames.push_back(ms(timer));
        themeCpu.push_back(bench::threadCpuMs() - cpuStart);
        QCoreApplication::processEvents();
    }
    ThemeApplier::apply(&bench.window, light, 1.0);
    report("theme switch, 3 columns + book list: restyle call", themeApplied);
    report("theme switch: whole frame", themeFrames);
    report("theme switch: whole frame, UI thread's CPU time", themeCpu);
}

// The reader's first frame in a running program: a new reader on Genesis 1 beside the book
// list, from its construction to the chapter painted; then the parts made when first needed:
// the translation panel opened and the book list shown, each to painted.
void firstFrames(Bench &bench)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<double> panelOpened;
    std::vector<double> booksShown;
    for (int round = 0; round < 12; ++round) {
        delete bench.stack;
        bench.stack = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList translations = round % 2 ? QStringList{"hlv"} : QStringList{"hlv", "web", "kjv"};
        const double cpuStart = bench::threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        ReaderScreen *reader = bench.open("gen", 1, translations);
        if (round % 2) {
            wall.push_back(ms(timer));
            cpu.push_back(bench::threadCpuMs() - cpuStart);
        }
        if (!reader->findChild<QWidget *>("reader-passage-panel"))
            std::printf("warning: no book list beside the text\n");
        timer.start();
        reader->findChild<QAbstractButton *>("translation-accordion")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        bench.window.repaint();
        panelOpened.push_back(ms(timer));
        timer.start();
        reader->findChild<QAbstractButton *>("panel-back-to-books")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        bench.window.repaint();
        booksShown.push_back(ms(timer));
    }
    report("reader's first frame, Genesis 1 + book list: to painted", wall);
    report("reader's first frame: UI thread's CPU time", cpu);
    report("translation panel first opened: click to painted", panelOpened);
    report("book list first shown: click to painted", booksShown);
}

void coldStart(const QString &program)
{
    if (program.isEmpty()) {
        std::printf("cold start: give the path of build/ostrel as the first argument\n");
        return;
    }
    std::vector<double> firstFrame;
    std::vector<double> wall;
    for (int run = 0; run < 11; ++run) {
        QTemporaryDir prefs;
        prepareStore(prefs.path());
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("OSTREL_PREFS_DIR", prefs.path());
        process.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        process.start(program, {"--quit-after-first-chapter"});
        process.waitForFinished(30000);
        const double elapsed = ms(timer);
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        const auto match = QRegularExpression("First chapter drawn after (\\d+) ms").match(output);
        if (!match.hasMatch()) {
            std::printf("cold start failed: %s\n", qPrintable(output));
            return;
        }
        if (run == 0)
            continue; // the first run fills the system's file cache
        firstFrame.push_back(match.captured(1).toDouble());
        wall.push_back(elapsed);
    }
    report("cold start: process start to first chapter drawn", firstFrame);
    report("cold start: whole process, a profile that read Genesis 1", wall);
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    bench::TimedApplicationOf<QApplication> app(argc, argv);
    // Arguments: the program's path for the cold start; "--only=NAME" runs one part
    // (chapters, select, keys, restyles, first, cold).
    QString program;
    QString only;
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        if (argument.startsWith(QStringLiteral("--only=")))
            only = argument.mid(7);
        else
            program = argument;
    }
    const auto wanted = [&only](const char *part) { return only.isEmpty() || only == QLatin1String(part); };
    {
        Bench bench;
        if (wanted("chapters"))
            nextChapters(bench);
        if (wanted("select"))
            selectAndColour(bench);
        if (wanted("keys"))
            keyboardActions(bench);
        if (wanted("restyles"))
            restyles(bench);
        if (wanted("first"))
            firstFrames(bench);
        delete bench.stack;
        bench.stack = nullptr;
        QCoreApplication::processEvents();
    }
    if (wanted("cold"))
        coldStart(program);
    return 0;
}
