// The note editor on a note of 20,000 characters, 300 ink strokes and four 100 KB photos:
// the page first painted, one save (what it takes from the UI thread, and to the disk), and
// the shared ink picture of 300 strokes of 50 points.

#include "bench/bench_support.h"
#include "bench/ui_thread_time.h"
#include "bench/widget_bench.h"

#include "app/core/clock.h"
#include "app/l10n/app_copy_scope.h"
#include "app/models/note_text_controller.h"
#include "app/screens/notes/note_editor_screen.h"
#include "app/screens/notes/note_editor_session.h"
#include "app/screens/notes/note_ink_png.h"
#include "app/screens/screen_services.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/kit/page_stack.h"
#include "app/widgets/note/note_page.h"
#include "app/widgets/note/note_text_field.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace ostrel;

namespace {

// Builds `count` strokes, each a random walk of `points` points from a start with x in [0, 1) and
// y in [0, depth). Each step moves x and y by up to ±0.005. x is clamped to [0, 1], but y is only
// kept at or above 0, so a stroke can drift a little past `depth`. Pressure stays at 0.5. For
// example, 300 strokes of 13 points give the note its 3,900 points.
Handwriting strokes(QRandomGenerator &random, int count, int points, double depth)
{
    Handwriting ink{{}, QStringLiteral("page")};
    for (int s = 0; s < count; ++s) {
        InkStroke stroke;
        double x = random.bounded(1.0), y = random.bounded(depth);
        for (int p = 0; p < points; ++p) {
            x = std::clamp(x + random.bounded(0.01) - 0.005, 0.0, 1.0);
            y = std::max(0.0, y + random.bounded(0.01) - 0.005);
            stroke.points.append(InkPoint{x, y, 0.5});
        }
        ink.strokes.append(stroke);
    }
    return ink;
}

// Adds random prefixes of `line`, each 20 up to one short of its full length plus a newline, until
// the text reaches 20,000 characters. The text is then cut to exactly 20,000.
Note bigNote(QRandomGenerator &random)
{
    QString text;
    const QString line = QStringLiteral("In the beginning God created the heavens and the earth. ");
    while (text.size() < 20000)
        text += line.left(int(random.bounded(20, int(line.size())))) + QLatin1Char('\n');
    text.truncate(20000);
    QList<NotePhoto> photos;
    // The four photos sit at y = 0.25, 0.8, 1.35 and 1.9 (0.25 + i * 0.55), each with 100 KB of
    // generated data.
    for (int i = 0; i < 4; ++i)
        photos.append(NotePhoto{QString::number(i), 0.08, 0.25 + i * 0.55, 0.7, 0.5,
                                bench::base64Photo(random, 100 * 1024)});
    return Note::create(text, QStringLiteral("In the beginning"),
                        {.ink = strokes(random, 300, 13, 3.0), .photos = photos});
}

// Sent directly, so the field has taken the keystroke before the next line runs. This gives the
// following save a changed note to write.
void typeKey(QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(target, &release);
}

// One save from the Save button's call until the profile has written it.
QCoro::Task<> saveAndWait(NoteEditorScreen *editor, ProfileService *profiles, std::vector<double> *callTimes)
{
    QElapsedTimer call;
    call.start();
    // The call is timed alone. Work the save leaves behind after returning is covered by the
    // polling loop below.
    editor->saveNote(false);
    callTimes->push_back(call.nsecsElapsed() / 1e6);
    // Polls every millisecond through the clock until the profile leaves the saving state. If the
    // save never entered that state, the loop ends at once.
    while (profiles->saveState().status == SaveState::Status::saving)
        co_await Clock::instance().sleepFor(std::chrono::milliseconds(1));
}


} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    bench::TimedApplicationOf<QApplication> app(argc, argv);
    // A fixed seed, so the note, photos and ink are the same on every run.
    QRandomGenerator random(28);
    const Note note = bigNote(random);

    QTemporaryDir dir;
    ProfileService profiles(dir.path());
    BibleService &bible = BibleService::instance(); // the app's own, which the profiles read too
    const ScreenServices services{
        .profiles = &profiles, .bible = &bible, .assets = &bible.assetSource(), .clock = &Clock::instance()};
    ProfileData data = bench::largeProfile();
    data.notes.append(note);
    // Appending the big note makes 201 notes, as the heading prints.
    bench::startProfile(profiles, std::move(data));

    QWidget window;
    QVBoxLayout *layout = bench::showPageWindow(window, 1000, 800);

    std::printf("Note editor: 20,000 characters, 300 strokes, 4 x 100 KB photos; profile of 1,000 bookmarks, "
                "1,000 highlights, 201 notes\n");
    std::vector<double> firstPaint;
    // Each round builds a fresh editor, lets it lay out and paints the whole window. Deleting it
    // and draining events before the next round keeps the layout to one editor at a time.
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto *stack = new PageStack(new NoteEditorScreen(services, {note}));
        layout->addWidget(stack);
        stack->show();
        QCoreApplication::processEvents();
        window.repaint();
        firstPaint.push_back(timer.nsecsElapsed() / 1e6);
        delete stack;
        QCoreApplication::processEvents();
    }
    bench::printTimes("first paint", firstPaint, " (target < 100 ms)");

    auto *editor = new NoteEditorScreen(services, {note});
    auto *stack = new PageStack(editor);
    layout->addWidget(stack);
    stack->show();
    QCoreApplication::processEvents();
    NoteTextField *field = editor->page()->textField();
    field->setFocus();
    bench::UiThreadTime uiTime(app);
    std::vector<double> saveCall, saveUi, saveWall;
    // Each of the 40 saves follows a typed key, so every save has a change to write.
    for (int i = 0; i < 40; ++i) {
        typeKey(field);
        QCoreApplication::processEvents();
        const bench::TaskTimes times =
            uiTime.measure([&] { return saveAndWait(editor, &profiles, &saveCall); });
        saveUi.push_back(times.uiMs);
        saveWall.push_back(times.wallMs);
    }
    bench::printTimes("a save: the editor's own call", saveCall, " (target < 16 ms)");
    bench::printTimes("a save: all its UI-thread work until written", saveUi, "");
    bench::printTimes("a save: until on disk (wall)", saveWall, "");

    // 15,000 points (300 × 50) over a depth of 2.0. The generator continues from the note's
    // sequence, so these strokes differ from the note's.
    const Handwriting ink = strokes(random, 300, 50, 2.0);
    std::vector<double> png;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray bytes = noteInkPng(ink);
        png.push_back(timer.nsecsElapsed() / 1e6);
        // An empty picture is reported, but its time is still counted.
        if (bytes.isEmpty())
            std::printf("  the ink picture failed\n");
    }
    bench::printTimes("ink picture of 300 strokes x 50 points", png, " (target < 50 ms)");

    // Waits for any save the editor started on deletion to finish before the temporary folder is
    // removed.
    delete stack;
    while (profiles.saveState().status == SaveState::Status::saving)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
