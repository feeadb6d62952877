// Cost of one data change on a large profile, and how a burst of reading-position saves
// coalesces into disk writes. "UI" is the time the UI thread works for the change; "wall"
// runs until the change is on disk.

#include "bench/bench_support.h"
#include "bench/ui_thread_time.h"

#include "app/core/async.h"
#include "app/platform/preferences_store.h"
#include "app/services/profiles/profile_service.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using namespace ostrel;

namespace {

// Each stroke is a random walk. It starts at x in [0, 1) and y in [0, 1.4), and each point moves
// by less than ±0.002 on each axis, with no clamping. The third value of each point lies in [0.3,
// 0.8). Over 100 points the stroke drifts at most 0.2 from its start.
InkStroke stroke(QRandomGenerator &random, int points)
{
    InkStroke out;
    out.pointer = QStringLiteral("stylus");
    double x = random.bounded(1.0), y = random.bounded(1.4);
    for (int i = 0; i < points; ++i) {
        x += random.bounded(0.004) - 0.002;
        y += random.bounded(0.004) - 0.002;
        out.points.append(InkPoint{x, y, 0.3 + random.bounded(0.5)});
    }
    return out;
}

// 20 inked notes with 100,000 points in all, ten 1 MB photos, 1,000 bookmarks and 1,000
// highlights.
ProfileData inkedProfile(QRandomGenerator &random)
{
    ProfileData data;
    bench::addBookmarksAndHighlights(data);
    // The 20 notes with 50 strokes of 100 points each come to the 100,000 points.
    for (int i = 0; i < 20; ++i) {
        Handwriting ink;
        for (int s = 0; s < 50; ++s)
            ink.strokes.append(stroke(random, 100));
        Note note = Note::create(QStringLiteral("Ink %1\nSome words under the drawing.").arg(i),
                                 QStringLiteral("Ink %1").arg(i), {.ink = ink});
        // Only the even-numbered notes (0, 2, …, 18) get a photo, which makes ten photos.
        if (i % 2 == 0)
            note.photos.append(NotePhoto{QString::number(i), 0.1, 0.2, 0.5, 0.4, bench::base64Photo(random, 1 << 20)});
        data.notes.append(note);
    }
    return data;
}

// The data is applied only after the new profile has been created and selected, so it lands in
// that profile. The profile's id is returned.
QString startService(ProfileService &service, ProfileData data)
{
    bench::run(service.initialize());
    const UserProfile profile = bench::run(service.createProfile(QStringLiteral("Bench"))).profile;
    bench::run(service.selectProfile(profile.id));
    bench::run(service.applyMergedData(std::move(data)));
    return profile.id;
}

// The UI and wall figures are split out of each TaskTimes. The UI figure is reported by median and
// maximum, the wall figure by median only.
void print(const char *what, const std::vector<bench::TaskTimes> &times, double targetMs)
{
    std::vector<double> ui, wall;
    for (const auto &t : times) {
        ui.push_back(t.uiMs);
        wall.push_back(t.wallMs);
    }
    std::printf("%s:\n  UI median %.2f ms, max %.2f ms (target < %.0f ms); wall median %.2f ms\n", what,
                bench::median(ui), *std::max_element(ui.begin(), ui.end()), targetMs, bench::median(wall));
}

} // namespace

int main(int argc, char **argv)
{
    bench::TimedApplication app(argc, argv);
    bench::UiThreadTime clock(app);

    {
        QTemporaryDir dir;
        ProfileService service(dir.path());
        startService(service, bench::largeProfile());
        std::vector<bench::TaskTimes> times;
        // The 40 rounds underline 40 different verses, gen 1:1 to 1:40.
        for (int i = 0; i < 40; ++i) {
            const VerseReference ref{QStringLiteral("gen"), 1, QString::number(i + 1)};
            times.push_back(clock.measure([&] { return service.addUnderline(ref, HighlightColor::green); }));
        }
        print("addUnderline + save on 1000 bookmarks, 1000 highlights, 200 notes (4 x 100 KB photos)", times, 20);

        // Scrolling Psalm 119 for 5 s: a position every 16 ms, as the reader reports them.
        auto store = bench::run(PreferencesStore::open(dir.path()));
        // This position is set and awaited before the baseline is taken, so its own save is not
        // counted among the scroll's writes.
        bench::run(service.updateReadingPosition(ReadingPosition::create(QStringLiteral("psa"), 119)));
        const int writesBefore = store->writeCount();
        QElapsedTimer scrolling;
        scrolling.start();
        int positions = 0;
        // Every 16 ms a position is sent with an offset that grows by 16 (16, 32, …), and it is
        // not awaited. The event loop then runs for the rest of the frame, so that any saves it
        // schedules can happen between positions.
        while (scrolling.elapsed() < 5000) {
            fireAndForget(service.updateReadingPosition(ReadingPosition::create(
                              QStringLiteral("psa"), 119, std::nullopt, 16.0 * ++positions)),
                          QStringLiteral("Position: "));
            QElapsedTimer frame;
            frame.start();
            while (frame.elapsed() < 16)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 16 - int(frame.elapsed()));
        }
        const int whileScrolling = store->writeCount() - writesBefore;
        QElapsedTimer rest;
        rest.start();
        // Waiting twice the quiet period gives a write due at the end of the burst time to happen.
        // Writes made here are counted as "once it rested".
        while (rest.elapsed() < 2 * ProfileService::kPositionQuietTime.count())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::printf("scrolling Psalm 119 for 5 s (%d positions): %d store write(s) while scrolling, %d "
                    "once it rested (at most one per %lld ms quiet period; before: one after another the whole time)\n",
                    positions, whileScrolling, store->writeCount() - writesBefore - whileScrolling,
                    qlonglong(ProfileService::kPositionQuietTime.count()));
    }

    {
        QRandomGenerator random(11);
        QTemporaryDir dir;
        ProfileService service(dir.path());
        startService(service, inkedProfile(random));
        std::vector<bench::TaskTimes> times;
        for (int i = 0; i < 40; ++i) {
            // Each round reads the note afresh from the service and needs it to have ink. Round i
            // and round i + 20 change the same note, so the second pass adds to the stroke added
            // in the first.
            const Note note = service.notes()[i % 20];
            Handwriting ink = *note.ink;
            ink.strokes.append(stroke(random, 100));
            const Note changed = note.copyWith(note.title, note.content, note.spans, ink);
            times.push_back(clock.measure([&] { return service.updateNote(changed); }));
        }
        print("updateNote adding a 100-point stroke on 20 inked notes (100k points), ten 1 MB photos, "
              "1000 bookmarks, 1000 highlights", times, 16);

        // The first change after the profile was loaded by a new service.
        ProfileService loaded(dir.path());
        bench::run(loaded.initialize());
        const Note note = loaded.notes()[0];
        Handwriting ink = *note.ink;
        ink.strokes.append(stroke(random, 100));
        const Note changed = note.copyWith(note.title, note.content, note.spans, ink);
        const bench::TaskTimes first = clock.measure([&] { return loaded.updateNote(changed); });
        std::printf("  the first such change after loading the profile: UI %.2f ms, wall %.2f ms\n", first.uiMs,
                    first.wallMs);
    }
    return 0;
}
