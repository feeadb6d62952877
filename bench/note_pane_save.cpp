// One save of the note pane, from its timer to the disk: a note of 5,000 characters, 300 ink
// strokes and four 100 KB photos, on a profile with 1,000 bookmarks, 1,000 highlights and 200
// notes. Also what the UI thread spends on the save itself, and a keystroke typed while a save
// is on its way to the disk (typing must never wait for a save).

#include "bench/bench_support.h"
#include "bench/widget_bench.h"

#include "app/core/clock.h"
#include "app/models/note_text_controller.h"
#include "app/services/bible/bible_service.h"
#include "app/services/profiles/profile_service.h"
#include "app/widgets/note/note_text_field.h"
#include "app/widgets/reading/note_companion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

using namespace ostrel;

namespace {

const VerseReference kPsalm23{QStringLiteral("psa"), 23, QStringLiteral("1")};

// 5,000 characters, 300 strokes of 13 points (within the page's 4,000 points), four photos.
Note studyNote(QRandomGenerator &random)
{
    QString text;
    const QString line = QStringLiteral("The Lord is my shepherd; I shall not want. He makes me lie down. ");
    while (text.size() < 5000)
        text += line.left(int(random.bounded(20, int(line.size())))) + QLatin1Char('\n');
    text.truncate(5000);
    Handwriting ink{{}, QStringLiteral("page")};
    for (int s = 0; s < 300; ++s) {
        InkStroke stroke;
        double x = random.bounded(1.0), y = random.bounded(1.5);
        for (int p = 0; p < 13; ++p) {
            x += random.bounded(0.01) - 0.005;
            y += random.bounded(0.01) - 0.005;
            stroke.points.append(InkPoint{x, y, 0.5});
        }
        ink.strokes.append(stroke);
    }
    QList<NotePhoto> photos;
    for (int i = 0; i < 4; ++i)
        photos.append(NotePhoto{QString::number(i), 0.1, 0.2 + i, 0.5, 0.4, bench::base64Photo(random, 100 * 1024)});
    return Note::create(text, QStringLiteral("The Lord is my shepherd"),
                        {.linkedVerses = QList<VerseReference>{kPsalm23}, .ink = ink, .photos = photos});
}

void typeKey(QWidget *target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(target, &release);
}

void report(const char *what, const std::vector<double> &times, const char *target)
{
    std::printf("%s: median %.2f ms, max %.2f ms%s\n", what, bench::median(times),
                *std::max_element(times.begin(), times.end()), target);
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    QRandomGenerator random(23);
    const Note study = studyNote(random);

    QTemporaryDir dir;
    ProfileService profiles(dir.path());
    bench::run(profiles.initialize());
    const UserProfile profile = bench::run(profiles.createProfile(QStringLiteral("Bench"))).profile;
    bench::run(profiles.selectProfile(profile.id));
    ProfileData data = bench::largeProfile();
    data.notes.last() = study; // still 200 notes
    bench::run(profiles.applyMergedData(std::move(data)));

    QWidget window;
    bench::prepareWindow(window, 1000, 800);
    auto *pane = new NoteCompanion({&profiles, {QStringLiteral("psa"), 23, QStringLiteral("Psalms 23")}, study, {},
                                    &BibleService::instance(), &Clock::instance()});
    (new QVBoxLayout(&window))->addWidget(pane);
    window.show();
    QCoreApplication::processEvents();
    NoteTextField *field = pane->findChild<NoteTextField *>(QStringLiteral("note-body"));
    field->setFocus();
    int saved = 0;
    QObject::connect(&profiles, &ProfileService::changed, [&saved] { ++saved; });

    std::vector<double> toDisk, onUiThread, keystrokes;
    for (int i = 0; i < 40; ++i) {
        typeKey(field); // a change, so the save has something to write
        QCoreApplication::processEvents();
        const int before = saved;
        QElapsedTimer timer;
        timer.start();
        pane->persist(); // what the pane's timer runs
        onUiThread.push_back(timer.nsecsElapsed() / 1e6);

        // A key typed while the save is on its way to the disk.
        QElapsedTimer key;
        key.start();
        typeKey(field);
        keystrokes.push_back(key.nsecsElapsed() / 1e6);

        while (saved == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        toDisk.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("Note pane save: 5,000 characters, 300 strokes, 4 x 100 KB photos; profile of 1,000 bookmarks, "
                "1,000 highlights, 200 notes\n");
    report("  from the timer to the disk", toDisk, " (target < 20 ms)");
    report("  the save's own work on the UI thread", onUiThread, "");
    report("  a keystroke while the save is under way", keystrokes, "");

    // The last key's save, before the folder goes.
    delete pane;
    while (profiles.saveState().status == SaveState::Status::saving)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}
