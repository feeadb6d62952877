// Typing in a long styled note: one character typed (and one deleted) in the middle of a
// 20,000-character note with 1,000 spans, with the span update and the repaint of what
// changed, in a shown window on the offscreen platform.

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/models/note_text_controller.h"
#include "app/widgets/note/note_text_field.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <cstdio>

using namespace ostrel;

namespace {

// 200 paragraphs of 99 letters and a line break; five spans in each.
std::pair<QString, QList<NoteSpan>> longNote()
{
    QString text;
    QList<NoteSpan> spans;
    const QString words = QStringLiteral("In the beginning was the Word, and the Word was with God, and the Word was God. ");
    while (text.size() < 20000) {
        const int start = int(text.size());
        QString line = words.repeated(2).left(99);
        text += line + QLatin1Char('\n');
        for (int k = 0; k < 5; ++k) {
            const int s = start + k * 20;
            spans.append(k % 2 ? NoteSpan{s, s + 8, false, 0xFFB00020, std::nullopt}
                               : NoteSpan{s, s + 8, true, std::nullopt, std::nullopt});
        }
    }
    text.truncate(20000);
    return {text, spans};
}

void key(QWidget *target, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QWidget window;
    bench::prepareWindow(window, 800, 900);
    const auto [text, spans] = longNote();
    NoteTextController controller(text, spans);
    NoteTextField field(&controller, makeTextStyle(18, 400, 0xFF16213A, 1.6), &window);
    field.setGeometry(window.rect());
    window.show();
    QApplication::setActiveWindow(&window);
    field.setFocus();
    QApplication::processEvents();

    // The middle of a paragraph in the middle of the note, scrolled into view.
    const int middle = 10000 + 50;
    controller.setSelection(TextSelection::collapsed(middle));
    field.ensureCursorVisible();
    QApplication::processEvents();

    bench::PaintCounter counter;
    field.viewport()->installEventFilter(&counter);
    std::vector<double> typing;
    std::vector<double> deleting;
    for (int i = 0; i < 300; ++i) {
        QElapsedTimer timer;
        timer.start();
        key(&field, Qt::Key_X, QStringLiteral("x"));
        QApplication::processEvents(); // the repaint of what changed
        typing.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        key(&field, Qt::Key_Backspace, QString());
        QApplication::processEvents();
        deleting.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (controller.text() != text || controller.spans().size() != spans.size())
        std::printf("warning: the note did not come back to its first state\n");
    std::printf("type one character mid-note (20,000 characters, %lld spans) + spans + repaint: median %.3f ms "
                "(target < 8 ms)\n",
                static_cast<long long>(spans.size()), bench::median(typing));
    std::printf("repaints of the text per keystroke: %.2f\n", counter.paints / 600.0);
    std::printf("delete one character mid-note + spans + repaint: median %.3f ms\n", bench::median(deleting));
    return 0;
}
