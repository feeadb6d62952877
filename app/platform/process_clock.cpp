#include "app/platform/process_clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <ctime>
#include <optional>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace ostrel {

namespace {

// The start of this process in milliseconds on the clock since boot, from /proc/self/stat.
std::optional<double> processStartSinceBoot()
{
#ifdef Q_OS_LINUX
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name in brackets may hold spaces: count fields after its closing bracket.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // Field 22 of the whole line (start time in clock ticks) is the 20th after the name.
    constexpr int kStartTimeAfterName = 19;
    if (fields.size() <= kStartTimeAfterName)
        return std::nullopt;
    bool ok = false;
    const qulonglong ticks = fields[kStartTimeAfterName].toULongLong(&ok);
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!ok || perSecond <= 0)
        return std::nullopt;
    return double(ticks) * 1000.0 / double(perSecond);
#else
    return std::nullopt;
#endif
}

std::optional<double> nowSinceBoot()
{
#ifdef Q_OS_LINUX
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
#else
    return std::nullopt;
#endif
}

} // namespace

double millisecondsSinceProcessStart()
{
    static QElapsedTimer firstCall = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    static const std::optional<double> start = processStartSinceBoot();
    if (const std::optional<double> now = nowSinceBoot(); start && now)
        return *now - *start;
    return double(firstCall.nsecsElapsed()) / 1e6;
}

} // namespace ostrel
