// Drawing on a full note page: 3,900 stored points in 100 strokes over 5,000 characters of
// text. One point added to a live stroke with the repaint it causes, and one eraser stroke
// across the whole page, in a shown window on the offscreen platform.

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/models/note_text_controller.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/note/note_text_field.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

using namespace ostrel;

namespace {

QString noteText()
{
    // Repeats the psalm line until the text has at least 5,000 characters, then cuts it to exactly
    // 5,000.
    QString text;
    const QString line = QStringLiteral("The Lord is my shepherd; I shall not want. He makes me lie down in green pastures.\n");
    while (text.size() < 5000)
        text += line;
    text.truncate(5000);
    return text;
}

// 100 wavy strokes of 39 points, spread over the page.
Handwriting fullPage()
{
    Handwriting ink{{}, QStringLiteral("page")};
    for (int s = 0; s < 100; ++s) {
        InkStroke stroke;
        // Every third stroke (s = 0, 3, …, 99, so 34 of the 100) gets the second colour and a
        // width of 16. The others get width 2.3.
        stroke.colorValue = s % 3 ? 0xFF2C2C2C : 0x66FFCC00;
        stroke.width = s % 3 ? 2.3 : 16;
        // Rows step by 0.05 from 0.05 to 2.5. Strokes 0–49 start at x = 0.05 and 50–99 at x = 0.5,
        // with both halves using the same rows. Each stroke runs 0.4 wide over 38 steps and
        // wobbles ±0.01 in y.
        const double top = 0.05 + (s % 50) * 0.05;
        const double left = s < 50 ? 0.05 : 0.5;
        for (int i = 0; i < 39; ++i)
            stroke.points.append({left + 0.4 * i / 38, top + 0.01 * std::sin(i / 3.0), 0.6});
        ink.strokes.append(stroke);
    }
    return ink;
}

void send(QWidget *target, QEvent::Type type, QPointF at)
{
    // A move carries no button but reports the left one as held. A release carries the left button
    // with none held. A press carries and holds it.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The scene position is the point offset by the target's origin within its window. The global
    // position comes from mapToGlobal.
    const QPointF scene = at + QPointF(target->mapTo(target->window(), QPoint()));
    QMouseEvent event(type, at, scene, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QWidget window;
    bench::prepareWindow(window, 800, 900);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    NoteTextController controller(noteText());
    // Counts the ink reports from the page. The program exits with 1 when none arrived.
    int reports = 0;
    NotePage page(&controller, makeTextStyle(18, 400, 0xFF16213A, 1.6),
                  {[&reports](const Handwriting &) { ++reports; }, {}});
    column->addWidget(&page);
    page.setInk(fullPage());
    page.setTool(NoteTool::pen);
    window.show();
    QApplication::processEvents();

    // Pointer events go to the text field's viewport, the surface under the pen.
    QWidget *surface = page.textField()->viewport();
    bench::PaintCounter counter;
    // Counts paints of the ink layer so the figure below can show ink repaints per added point.
    page.canvas()->findChild<QWidget *>(QStringLiteral("note-ink"))->installEventFilter(&counter);
    for (const NoteTool tool : {NoteTool::pen, NoteTool::highlighter}) {
        page.setTool(tool);
        counter.paints = 0;
        std::vector<double> points;
        // Five strokes per tool at y = 100, 220, 340, 460 and 580. Each stroke has 60 moves 11 px
        // apart (x from 61 to 710) with a ±20 px sine wobble. Only the moves are timed.
        for (int round = 0; round < 5; ++round) {
            const double y = 100 + round * 120;
            send(surface, QEvent::MouseButtonPress, {50, y});
            QApplication::processEvents();
            for (int i = 1; i <= 60; ++i) {
                QElapsedTimer timer;
                timer.start();
                send(surface, QEvent::MouseMove, {50 + i * 11.0, y + 20 * std::sin(i / 4.0)});
                QApplication::processEvents(); // the repaint of what the new piece touches
                points.push_back(timer.nsecsElapsed() / 1e6);
            }
            send(surface, QEvent::MouseButtonRelease, {710, y});
            QApplication::processEvents();
            // The drawn stroke is undone after release, before the next round.
            page.undo();
            QApplication::processEvents();
        }
        std::printf("%s: one point added to a live stroke + repaint (3,900 stored points in 100 strokes, 5,000 "
                    "characters): median %.3f ms (target < 4 ms); %.2f ink repaints per point\n",
                    tool == NoteTool::pen ? "pen" : "highlighter", bench::median(points),
                    double(counter.paints) / points.size());
    }

    page.setTool(NoteTool::eraser);
    std::vector<double> erasers;
    // Each round's timer covers the press, 80 moves from (10, 40) to (790, 840) in steps of 9.75
    // and 10, the release, and one event pass. Repaints queued by the sent events land in that
    // final pass.
    for (int round = 0; round < 9; ++round) {
        page.setInk(fullPage()); // a fresh page each time (a new ink object)
        page.setInk(std::nullopt);
        page.setInk(fullPage());
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        send(surface, QEvent::MouseButtonPress, {10, 40});
        for (int i = 1; i <= 80; ++i)
            send(surface, QEvent::MouseMove, {10 + i * 9.75, 40 + i * 10.0});
        send(surface, QEvent::MouseButtonRelease, {790, 840});
        QApplication::processEvents();
        erasers.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("one eraser stroke of 81 points across the page, with the erase and the repaint: median %.3f ms, "
                "slowest %.3f ms (target < 16 ms); %d stroke(s) left of 100\n",
                bench::median(erasers), *std::max_element(erasers.begin(), erasers.end()),
                int(page.handwriting().strokes.size()));
    // A nonzero exit when the page never reported its ink.
    return reports > 0 ? 0 : 1;
}
