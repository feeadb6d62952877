// ostrel: the desktop program. Everything it shows lives in the app library; the program
// answers "--version" itself and ends with 1 when there is no display to open its window on.

#include "app/ostrel_app.h"
#include "app/platform/program_arguments.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

// Qt ends the process outright when its platform cannot start; without a display, say so and
// end as a window that cannot be opened does.
bool hasDisplay()
{
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    if (ostrel::programArguments(argc, argv).contains(QStringLiteral("--version"))) {
        std::puts(OSTREL_FILE_VERSION);
        return 0;
    }
    if (!hasDisplay()) {
        std::fputs("Ostrel cannot open its window: no display was found (DISPLAY and WAYLAND_DISPLAY are "
                   "unset).\n",
                   stderr);
        return 1;
    }
    return ostrel::ostrelMain(argc, argv);
}
