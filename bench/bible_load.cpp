// Bible text speed on the shipped data: a bundle switch (gunzip, JSON, index), a cached
// chapter, and a primary-format chapter read from disk.

#include "bench/bench_support.h"

#include "app/core/asset_source.h"
#include "app/models/book_codes.h"
#include "app/services/bible/bible_service.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>

using namespace ostrel;

namespace {

// nsecsElapsed gives nanoseconds, so dividing by 1e6 keeps fractions of a millisecond: 1,234,567
// ns becomes 1.234567 ms. This matters for the cached chapter, whose median is printed to four
// decimals.
double millis(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FileAssetSource assets(QStringLiteral(OSTREL_SOURCE_DIR));

    for (const char *id : {"web", "kjv"}) {
        std::vector<double> switches;
        // Nine fresh services per bundle. The median of nine is the fifth value once sorted.
        for (int i = 0; i < 9; ++i) {
            BibleService service(&assets); // a fresh service: nothing held
            QElapsedTimer timer;
            timer.start();
            bench::run(service.useTranslation(QString::fromLatin1(id)));
            switches.push_back(millis(timer));
        }
        std::printf("%s bundle switch (gunzip + JSON + index): median %.1f ms (target < 100 ms)\n", id,
                    bench::median(switches));
    }

    // A start's work: the stored translation and its first chapter. Bundles from the decoded
    // cache that the first run made (the target: within 10 % of the primary text).
    QTemporaryDir cacheDir;
    // Times one start on a new service: useTranslation, then Genesis 1. With `cached` set, the
    // service reads and writes decoded bundles in the temporary folder, which lives as long as
    // main.
    const auto startOnce = [&](const QString &id, bool cached) {
        BibleService service(&assets);
        if (cached)
            service.setCacheFolder(cacheDir.path());
        QElapsedTimer timer;
        timer.start();
        bench::run(service.useTranslation(id));
        bench::run(service.loadChapter(QStringLiteral("gen"), 1));
        return millis(timer);
    };
    for (const char *id : {"hlv", "web", "kjv"}) {
        const QString translation = QString::fromLatin1(id);
        const double making = translation == QStringLiteral("hlv") ? 0 : startOnce(translation, true);
        QThreadPool::globalInstance()->waitForDone(); // the cache written
        std::vector<double> starts;
        for (int i = 0; i < 15; ++i) {
            // Emptied before each run, so that no start finds text a previous run left in the
            // asset source.
            assets.clearTextCache();
            starts.push_back(startOnce(translation, true));
        }
        // Sorted here so that front and back are the min and max; median sorts its own copy.
        std::sort(starts.begin(), starts.end());
        std::printf("%s: switch + Genesis 1 at start: median %.2f ms (min %.2f, max %.2f)", id, bench::median(starts),
                    starts.front(), starts.back());
        if (making > 0)
            std::printf("; the run that made its decoded cache %.1f ms", making);
        std::printf("\n");
    }

    BibleService service(&assets);
    bench::run(service.useTranslation(QStringLiteral("web")));
    // One untimed load first, so that each of the 200 timed loads finds Psalm 119 already held.
    bench::run(service.loadChapter(QStringLiteral("psa"), 119));
    std::vector<double> cached;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        bench::run(service.loadChapter(QStringLiteral("psa"), 119));
        cached.push_back(millis(timer));
    }
    std::printf("cached chapter (Psalm 119): median %.4f ms (target < 1 ms)\n", bench::median(cached));

    bench::run(service.useTranslation(QStringLiteral("hlv")));
    std::vector<double> primary;
    // Fifty different chapters, each loaded once after the switch to hlv, so no timed load repeats
    // an earlier one.
    for (int chapter = 1; chapter <= 50; ++chapter) {
        QElapsedTimer timer;
        timer.start();
        bench::run(service.loadChapter(QStringLiteral("gen"), chapter));
        primary.push_back(millis(timer));
    }
    std::printf("primary-format chapter from disk (Genesis 1-50): median %.2f ms (target < 5 ms)\n",
                bench::median(primary));
    return 0;
}
