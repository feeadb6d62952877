// What one change costs with a large profile (a year of use, once and 16 times over): the bytes
// the process writes for it and the UI thread's time, for one bookmark added and for "Mark all
// read" on Psalms (150 read marks, each saved before the next, as the reading chart does). Also
// how long the profile takes to open and the process's peak resident memory from the open on.
//
//   build/bench/bench_profile_change [times...]     (default: 1 16)

#include "bench/bench_support.h"
#include "bench/ui_thread_time.h"

#include "app/core/async.h"
#include "app/services/profiles/profile_service.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>

using namespace ostrel;

namespace {

// Bytes this process has handed to write() so far, on every thread.
qint64 bytesWritten()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("wchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

// The most this process has held resident since the last reset, in MiB.
double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void resetPeakResident()
{
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Lets what the service and the store do after loading end first.
void settle()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QString kib(qint64 bytes)
{
    return QString::number(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" KiB");
}

} // namespace

int main(int argc, char **argv)
{
    bench::TimedApplication app(argc, argv);
    bench::UiThreadTime uiTime(app);
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QByteArray(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = {1, 16};

    for (const int times : std::as_const(sizes)) {
        QTemporaryDir dir;
        {
            ProfileService writer(dir.path());
            bench::startProfile(writer, bench::yearOfUseProfile(times));
        }
        bench::run(nextTurn());
        resetPeakResident();
        std::printf("\n%dx a year of use:\n", times);

        ProfileService service(dir.path());
        QElapsedTimer opening;
        opening.start();
        bench::run(service.initialize());
        std::printf("  open (ProfileService::initialize): %.0f ms\n", double(opening.nsecsElapsed()) / 1e6);
        settle();

        // One bookmark added, five times over.
        std::vector<double> ui, bytes;
        for (int i = 0; i < 5; ++i) {
            const VerseReference ref{QStringLiteral("rev"), 1 + i, QStringLiteral("1")};
            const qint64 before = bytesWritten();
            ui.push_back(uiTime.measure([&] { return service.addBookmark(ref); }).uiMs);
            bytes.push_back(double(bytesWritten() - before));
        }
        std::printf("  one bookmark added: written median %s, max %s (target < 64 KiB); UI median %.2f ms, max "
                    "%.2f ms (target < 2 ms)\n",
                    qPrintable(kib(qint64(bench::median(bytes)))),
                    qPrintable(kib(qint64(*std::max_element(bytes.begin(), bytes.end())))), bench::median(ui),
                    *std::max_element(ui.begin(), ui.end()));

        // "Mark all read" on Psalms: each mark saved before the next.
        const qint64 before = bytesWritten();
        double markUi = 0;
        QElapsedTimer marking;
        marking.start();
        for (int chapter = 1; chapter <= 150; ++chapter)
            markUi += uiTime.measure([&] { return service.setChapterRead(QStringLiteral("psa"), chapter, true); }).uiMs;
        const double markMs = double(marking.nsecsElapsed()) / 1e6;
        std::printf("  \"Mark all read\" on Psalms (150 marks): written %.2f MiB (target < 2 MiB), %.0f ms in all "
                    "(target < 1 s), UI %.0f ms\n",
                    double(bytesWritten() - before) / 1048576.0, markMs, markUi);
        std::printf("  peak resident memory from the open on: %.1f MiB\n", peakResidentMiB());
    }
    return 0;
}
