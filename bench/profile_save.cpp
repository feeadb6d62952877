// Cost of one data change on a large profile (every change rewrites the whole profile), and
// how a burst of reading-position saves coalesces into disk writes.

#include "bench/bench_support.h"

#include "app/platform/preferences_store.h"
#include "app/services/profile_service.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace ostrel;

namespace {

ProfileData largeProfile()
{
    ProfileData data;
    for (int i = 0; i < 1000; ++i) {
        const VerseReference ref{QStringLiteral("psa"), 1 + i / 20, QString::number(1 + i % 20)};
        data.bookmarks.append(Bookmark::create(ref));
        data.underlines.append(Underline::create(ref, HighlightColor(i % 5)));
    }
    const QString photo = QString(QByteArray(100 * 1024, 'A'));
    for (int i = 0; i < 200; ++i) {
        Note note = Note::create(QStringLiteral("Note %1\n").arg(i) + QString(400, u'x'), QStringLiteral("Note %1").arg(i));
        if (i < 4)
            note.photos.append(NotePhoto{QString::number(i), 0.1, 0.2, 0.5, 0.4, photo});
        data.notes.append(note);
    }
    return data;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ProfileService service(dir.path());
    bench::run(service.initialize());
    const UserProfile profile = bench::run(service.createProfile(QStringLiteral("Bench")));
    bench::run(service.selectProfile(profile.id));
    bench::run(service.applyMergedData(largeProfile()));

    std::vector<double> times;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer timer;
        timer.start();
        bench::run(service.addUnderline(VerseReference{QStringLiteral("gen"), 1, QString::number(i + 1)},
                                        HighlightColor::green));
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("addUnderline + save on 1000 bookmarks, 1000 highlights, 200 notes (4 x 100 KB photos): "
                "median %.2f ms (target < 20 ms)\n",
                bench::median(times));

    auto store = bench::run(PreferencesStore::open(dir.path()));
    const int writesBefore = store->writeCount();
    std::vector<QCoro::Task<>> burst;
    for (int i = 0; i < 100; ++i)
        burst.push_back(service.updateReadingPosition(ReadingPosition::create(QStringLiteral("gen"), 1, std::nullopt, i * 10.0)));
    for (auto &task : burst)
        bench::run(std::move(task));
    std::printf("100 reading-position saves in one burst: %d disk write(s)\n", store->writeCount() - writesBefore);
    return 0;
}
