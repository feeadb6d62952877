/*
 * Sends each debug line to the installed sink, or else writes it to stderr and flushes, so every
 * line appears at once.
 */
#include "app/core/debug_log.h"

#include <cstdio>

namespace ostrel {

namespace {
DebugLogSink &sink()
{
    static DebugLogSink s;
    return s;
}
} // namespace

void debugLog(const QString &line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

void setDebugLogSink(DebugLogSink s)
{
    sink() = std::move(s);
}

} // namespace ostrel
