#pragma once

// What fills the home screen: the first page of each tab and the side menu. The app's own
// are the default; tests give stand-ins.

#include "app/screens/home/home_tab.h"

#include <functional>

class QWidget;

namespace ostrel {

class HomeScreen;

struct HomePages {
    // The tab's first page, built once with the home screen (which it may ask for its inputs).
    std::function<QWidget *(HomeTab tab, HomeScreen *home)> firstPage;
    // Opens the side menu over the home screen.
    std::function<void(HomeScreen *home)> openMenu;

    // The app's pages and side menu.
    static HomePages appPages();
};

} // namespace ostrel
