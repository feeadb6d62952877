// ostrel: the desktop program. Everything it shows lives in the app library.

#include "app/ostrel_app.h"

int main(int argc, char **argv)
{
    return ostrel::ostrelMain(argc, argv);
}
