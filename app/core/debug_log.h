#pragma once

// The app's one debug log: plain lines on standard error, no levels, no file.

#include <QString>

#include <functional>

namespace ostrel {

void debugLog(const QString &line);

// Tests capture the lines instead; pass an empty function to restore standard error.
using DebugLogSink = std::function<void(const QString &)>;
void setDebugLogSink(DebugLogSink sink);

} // namespace ostrel
