#include "app/screens/home/home_pages.h"

#include "app/screens/home/home_stand_ins.h"

namespace ostrel {

HomePages HomePages::appPages()
{
    HomePages pages;
    pages.firstPage = [](HomeTab tab, HomeScreen *home) { return makeStandInPage(tab, home); };
    pages.openMenu = [](HomeScreen *home) { openStandInMenu(home); };
    return pages;
}

} // namespace ostrel
