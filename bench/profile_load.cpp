// Reading a profile at 1, 4 and 16 times a year of use: the service's own start (the store opened,
// the profile's rows read, ink and photos left for their first use), one note's ink read when
// first used, one highlight's UI time; then the one-time move of the same data from the one-file
// form of earlier versions, and stores of many keys.

#include "bench/bench_support.h"
#include "bench/ui_thread_time.h"

#include "app/core/async.h"
#include "app/core/json.h"
#include "app/platform/preferences_store.h"
#include "app/services/profiles/profile_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace ostrel;

namespace {

double millis(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

template <class Work>
double medianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(millis(timer));
    }
    return bench::median(times);
}

double megabytes(const QString &path)
{
    return double(QFileInfo(path).size()) / 1048576.0;
}

// Lets the last writes end and the store let its files go.
void settle()
{
    bench::run(nextTurn());
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char **argv)
{
    bench::TimedApplication app(argc, argv);
    bench::UiThreadTime uiTime(app);
    std::setvbuf(stdout, nullptr, _IONBF, 0); // each figure as soon as it is measured

    for (const int times : {1, 4, 16}) {
        QTemporaryDir dir;
        const ProfileData data = bench::yearOfUseProfile(times);
        QString profileId;
        {
            ProfileService writer(dir.path());
            bench::run(writer.initialize());
            profileId = bench::run(writer.createProfile(QStringLiteral("Bench"))).profile.id;
            bench::run(writer.selectProfile(profileId));
            bench::run(writer.applyMergedData(data));
        }
        settle();
        const QString path = QDir(dir.path()).filePath(PreferencesStore::fileName);
        std::printf("\n%dx a year of use: store %.1f MB\n", times, megabytes(path));
        const int runs = times == 1 ? 5 : 3;

        std::vector<double> loads;
        std::vector<double> highlights;
        for (int i = 0; i < runs; ++i) {
            ProfileService service(dir.path());
            QElapsedTimer timer;
            timer.start();
            bench::run(service.initialize());
            loads.push_back(millis(timer));
            if (i == 0) {
                QElapsedTimer inkTimer;
                inkTimer.start();
                qsizetype points = 0;
                const QList<Note> notes = service.notes();
                for (const InkStroke &stroke : notes[0].ink->strokes)
                    points += stroke.points.size();
                std::printf("  one note's ink read on first use (%lld points): %.2f ms\n", qlonglong(points),
                            millis(inkTimer));
                // What reading every note's ink and photos with the rest would add to the start.
                QElapsedTimer allTimer;
                allTimer.start();
                qsizetype strokes = 0;
                for (const Note &note : notes)
                    strokes += (note.ink ? note.ink->strokes.size() : 0) + note.photos.size();
                std::printf("  every other note's ink and photos read as well (%lld strokes and photos): %.0f ms\n",
                            qlonglong(strokes), millis(allTimer));
            }
            for (int v = 0; v < 5; ++v) {
                const VerseReference ref{QStringLiteral("psa"), 1 + v, QString::number(1 + v)};
                highlights.push_back(uiTime.measure([&] { return service.addUnderline(ref, HighlightColor::blue); }).uiMs);
            }
            settle();
        }
        std::printf("  ProfileService::initialize: median %.0f ms (target: 4x < 400 ms, 16x < 1500 ms)\n",
                    bench::median(loads));
        std::printf("  addUnderline UI time: median %.2f ms (target at 16x < 4 ms)\n", bench::median(highlights));

        // The same data as earlier versions stored it, moved into the store once.
        QTemporaryDir legacy;
        {
            const UserProfile profile = UserProfile::create(QStringLiteral("Bench"));
            Json file = Json::object();
            file["user_profiles"] = json::dumpString(Json::array({profile.toJson()})).toStdString();
            file["active_profile_id"] = ss(profile.id);
            file[ss(ProfileService::kDataKeyPrefix + profile.id)] = json::dump(data.toJson()).toStdString();
            QFile out(QDir(legacy.path()).filePath(PreferencesStore::legacyFileName));
            out.open(QIODevice::WriteOnly);
            out.write(json::dump(file));
        }
        const double moved = medianMs(1, [&] { bench::run(PreferencesStore::open(legacy.path())); });
        settle();
        std::printf("  the one-file form (%.1f MB) moved into the store at its first open: %.0f ms\n",
                    megabytes(QDir(legacy.path()).filePath(PreferencesStore::legacyFileName + ".migrated")), moved);
        const double reopened = medianMs(1, [&] {
            ProfileService service(legacy.path());
            bench::run(service.initialize());
        });
        std::printf("  its profile's first start after the move: %.0f ms\n", reopened);
    }

    // Stores of many keys, moved from the one-file form and then opened.
    std::printf("\n");
    for (const int keys : {10000, 100000, 1000000}) {
        QTemporaryDir dir;
        QByteArray text = "{";
        for (int i = 0; i < keys; ++i)
            text += (i ? "," : "") + QStringLiteral("\"key.%1\":\"value %1\"").arg(i, 7, 10, QLatin1Char('0')).toUtf8();
        text += "}";
        QFile file(QDir(dir.path()).filePath(PreferencesStore::legacyFileName));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        const double moved = medianMs(1, [&] { bench::run(PreferencesStore::open(dir.path())); });
        settle();
        const double open = medianMs(3, [&] { bench::run(PreferencesStore::open(dir.path())); });
        std::printf("store of %d keys: moved from the one-file form %.0f ms, then opened in %.0f ms\n", keys, moved, open);
    }
    return 0;
}
