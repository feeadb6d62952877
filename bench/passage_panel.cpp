// One keystroke of the book search in the passage panel, over the shipped index (66 books), on
// the side panel 300 wide under the app's theme: the search and the list's new layout, and
// then the list painted.
// Run on the offscreen platform: QT_QPA_PLATFORM=offscreen build/bench/bench_passage_panel

#include "bench/bench_support.h"

#include "app/core/asset_source.h"
#include "app/services/bible/bible_service.h"
#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/passage/reader_passage_panel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>

using namespace ostrel;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    loadAppFonts(QStringLiteral(OSTREL_SOURCE_DIR "/assets/fonts"));
    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));
    BibleService bible(&assets);
    bench::run(bible.loadIndex());

    QWidget window;
    window.resize(300, 800);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new ReaderPassagePanel(QStringLiteral("psa"), 23, {}, {}, {}, &bible);
    layout->addWidget(panel);
    ThemeApplier::apply(&window, AppTheme::lightTheme(), 1.0);
    window.show();
    QCoreApplication::processEvents();
    panel->showBooks();
    QCoreApplication::processEvents();
    auto *search = panel->findChild<QLineEdit *>(QStringLiteral("panel-book-search"));

    // Typing "job" and taking it back, over and over: every keystroke narrows or widens the list.
    const QList<int> keys{Qt::Key_J, Qt::Key_O, Qt::Key_B, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Backspace};
    std::vector<double> handled;
    std::vector<double> painted;
    for (int round = 0; round < 40; ++round) {
        for (const int key : keys) {
            const QString text = key == Qt::Key_Backspace ? QString() : QString(QChar(key).toLower());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QElapsedTimer timer;
            timer.start();
            QCoreApplication::sendEvent(search, &press);
            QCoreApplication::sendEvent(search, &release);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            handled.push_back(timer.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
            window.repaint();
            painted.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    std::printf("book search keystroke, 66 books: median %.3f ms searched and laid out (target < 2 ms); "
                "%.2f ms with the panel painted\n",
                bench::median(handled), bench::median(painted));
    return 0;
}
