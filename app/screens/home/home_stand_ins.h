#pragma once

// Plain pages for the tabs whose own page the app does not hold yet, and a plain side menu:
// each shows its tab's title under the menu button, so the shell works end to end. The Bible
// tab's reopens the last chapter read once, as the books page does.

#include "app/screens/home/home_tab.h"

class QWidget;

namespace ostrel {

class HomeScreen;

QWidget *makeStandInPage(HomeTab tab, HomeScreen *home);
// A side menu over the window holding `home` ("app-drawer"); Esc or a press beside it closes it.
void openStandInMenu(HomeScreen *home);

} // namespace ostrel
