#pragma once

// Whether the window system Qt is about to start on can be reached. Qt ends the process
// outright (an abort) when its platform cannot start, so the program asks first and ends with
// a message of its own. The platforms are those QT_QPA_PLATFORM names (a list tried in turn, as
// Qt does), or the desktop's default: "xcb" needs DISPLAY, Wayland needs WAYLAND_DISPLAY, and
// those that draw without a desktop ("offscreen", "minimal", "vnc", ...) need neither.

#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

// The environment as the check reads it: the value of a variable, empty when unset.
using EnvironmentLookup = std::function<QString(const char *name)>;

// Why no window can be opened, or nothing when one of the platforms can start.
std::optional<QString> missingDisplay(const EnvironmentLookup &environment);
// The same for this process's environment.
std::optional<QString> missingDisplay();

} // namespace ostrel
