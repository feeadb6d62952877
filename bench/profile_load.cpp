// Reading a profile: the preferences file and the profile's data inside it, at 1, 4 and 16
// times a year of use. The old way (the JSON library's whole documents, then every note encoded
// again before the first frame) is measured beside the ways tried for the new one, and the
// new one as the service runs it. Then one highlight's UI time on each, and reading a
// preferences file of many keys.

#include "bench/bench_support.h"
#include "bench/ui_thread_time.h"

#include "app/core/async.h"
#include "app/core/fast_json.h"
#include "app/core/json.h"
#include "app/models/profile_data_encoder.h"
#include "app/platform/preferences_store.h"
#include "app/services/profiles/profile_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

// Lexes JSON with the library's event interface and keeps nothing: the least any reader built
// on that interface can cost.
struct NoSax : nlohmann::json_sax<PlainJson> {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t &) override { return true; }
    bool string(string_t &) override { return true; }
    bool binary(binary_t &) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t &) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override { return false; }
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void waitForSaveCache(const ProfileService &service)
{
    QElapsedTimer waited;
    waited.start();
    while (!service.saveCacheReady() && waited.elapsed() < 120000)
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
        QString profileId;
        {
            ProfileService writer(dir.path());
            bench::run(writer.initialize());
            profileId = bench::run(writer.createProfile(QStringLiteral("Bench"))).profile.id;
            bench::run(writer.selectProfile(profileId));
            bench::run(writer.applyMergedData(bench::yearOfUseProfile(times)));
        }
        bench::run(nextTurn());
        const QString path = QDir(dir.path()).filePath(PreferencesStore::fileName);
        const QByteArray file = readFile(path);
        const QString key = ProfileService::kDataKeyPrefix + profileId;
        std::printf("\n%dx a year of use: preferences file %.1f MB\n", times, file.size() / 1048576.0);
        const int runs = times == 1 ? 3 : 1;

        // Before: two whole documents, then the records, then every note encoded again (at 16x
        // it takes longer than this benchmark may: the figure before is 7.4 s of loading alone).
        const double old = times == 16 ? 0 : medianMs(runs, [&] {
            const Json outer = json::parse(readFile(path));
            const std::string &text = outer.at(ss(key)).get_ref<const std::string &>();
            const ProfileData data = ProfileData::fromJson(json::parse(QByteArray::fromStdString(text)));
            ProfileDataEncoder encoder;
            encoder.encode(data);
        });
        if (times != 16)
            std::printf("  before, whole documents (ordered) + records + save cache: %.0f ms\n", old);

        // The candidates, both layers each.
        std::string inner = PlainJson::parse(readFile(path).toStdString()).at(ss(key)).get<std::string>();
        if (times != 16) {
            const double plain = medianMs(runs, [&] {
                const PlainJson outer = json::parsePlain(readFile(path));
                const PlainJson value = json::parsePlain(QByteArray::fromStdString(outer.at(ss(key)).get<std::string>()));
            });
            std::printf("  library, whole documents (unordered), both layers, no records: %.0f ms\n", plain);
        }
        const double sax = medianMs(runs, [&] {
            NoSax handler;
            const QByteArray bytes = readFile(path);
            PlainJson::sax_parse(bytes.constBegin(), bytes.constEnd(), &handler);
            PlainJson::sax_parse(inner.begin(), inner.end(), &handler);
        });
        std::printf("  library, event interface lexing only, both layers: %.0f ms\n", sax);
        const double simd = medianMs(runs, [&] {
            const std::shared_ptr<PreferencesStore> store = bench::run(PreferencesStore::open(dir.path()));
            const FastJsonDocument document(*store->getUtf8(key), key);
            const ProfileData data = ProfileData::fromJson(document.root());
        });
        std::printf("  simdjson, both layers + records: %.0f ms\n", simd);
        const double slices = medianMs(runs, [&] {
            const std::shared_ptr<PreferencesStore> store = bench::run(PreferencesStore::open(dir.path()));
            const TextPieces text = *store->getUtf8Pieces(key);
            const std::optional<ProfileData> data = ProfileData::readStored(std::get<EscapedSpan>(text.pieces().first()));
        });
        std::printf("  slices of the file, text left in it, ink and photos unread (the new way): %.0f ms\n", slices);

        // After: the service's own start (the save cache follows off the start path).
        std::vector<double> loads;
        std::vector<double> highlights;
        std::vector<double> firstHighlights;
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
                const VerseReference ref{QStringLiteral("gen"), 1, QStringLiteral("1")};
                firstHighlights.push_back(
                    uiTime.measure([&] { return service.addUnderline(ref, HighlightColor::green); }).uiMs);
            }
            waitForSaveCache(service);
            for (int v = 0; v < 5; ++v) {
                const VerseReference ref{QStringLiteral("psa"), 1 + v, QString::number(1 + v)};
                highlights.push_back(uiTime.measure([&] { return service.addUnderline(ref, HighlightColor::blue); }).uiMs);
            }
            QElapsedTimer settle; // the last writes end and the store lets the file go
            settle.start();
            while (settle.elapsed() < 300)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        std::printf("  after, ProfileService::initialize: median %.0f ms (target: 4x < 400 ms, 16x < 1500 ms)\n",
                    bench::median(loads));
        std::printf("  addUnderline UI time: median %.2f ms (target at 16x < 4 ms); the first one before the save "
                    "cache is made: %.1f ms\n",
                    bench::median(highlights), bench::median(firstHighlights));
    }

    // A preferences file of many keys.
    std::printf("\n");
    for (const int keys : {10000, 100000, 1000000}) {
        QTemporaryDir dir;
        QByteArray text = "{";
        for (int i = 0; i < keys; ++i)
            text += (i ? "," : "") + QStringLiteral("\"key.%1\":\"value %1\"").arg(i, 7, 10, QLatin1Char('0')).toUtf8();
        text += "}";
        QFile file(QDir(dir.path()).filePath(PreferencesStore::fileName));
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.close();
        const double open = medianMs(3, [&] { bench::run(PreferencesStore::open(dir.path())); });
        std::printf("preferences file of %d keys: open %.0f ms", keys, open);
        if (keys <= 10000)
            std::printf(", the library's ordered document (the old reader) %.0f ms",
                        medianMs(1, [&] { json::parse(text); }));
        std::printf("\n");
    }
    return 0;
}
