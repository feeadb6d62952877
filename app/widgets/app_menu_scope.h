#pragma once

// The side menu's opener, handed down from the home screen to its tab pages, and the menu
// button those pages show while the scope asks for it (on narrow windows; the wide layout's
// navigation rail carries its own). Dependants hear of a change of showButton only: a new
// onOpenMenu is picked up at the next press without a rebuild.

#include "app/widget_tree/scope.h"

#include <functional>

class QToolButton;
class QWidget;

namespace ostrel {

struct AppMenu {
    std::function<void()> onOpenMenu; // opens the side menu
    bool showButton = false;          // whether pages show their own menu button
};

class AppMenuScope {
public:
    using Holder = Scope<AppMenu>;

    static Holder *provide(QWidget *holder, AppMenu menu);
    static Holder *maybeOf(const QWidget *widget);
    static Holder *depend(QWidget *dependant, std::function<void(const AppMenu &)> onChange);

    static bool updateShouldNotify(const AppMenu &previous, const AppMenu &next);
};

// A new menu button ("app-menu-button", tooltip AppCopy::menu of the widget's language) whose
// press runs the nearest scope's onOpenMenu; nullptr without a scope or while it hides the
// button. Pages that follow the scope use AppMenuButtonSlot.
QToolButton *appMenuButton(const QWidget *context);

} // namespace ostrel
