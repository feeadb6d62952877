// ostrel: the desktop program. Everything it shows lives in the app library; the program
// answers "--version" itself. Help, and the end without a display, are the app's (ostrelMain).

#include "app/ostrel_app.h"
#include "app/platform/program_arguments.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (ostrel::programArguments(argc, argv).contains(QStringLiteral("--version"))) {
        std::puts(OSTREL_FILE_VERSION);
        return 0;
    }
    return ostrel::ostrelMain(argc, argv);
}
