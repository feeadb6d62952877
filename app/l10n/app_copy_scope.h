#pragma once

// Hands the current AppCopy down the widget tree. The app's root provides it from the top-level
// window (so overlays see it too) and provides a new copy on every rebuild; dependants hear of
// it only when the language changes, since a copy of the same language is the same catalogue.
//
//   AppCopyScope::provide(window, AppCopy(UiLanguage::nw));
//   label->setText(AppCopyScope::of(label).menu());
//   AppCopyScope::depend(page, [page](const AppCopy &copy) { page->retranslate(copy); });

#include "app/l10n/app_copy.h"
#include "app/widget_tree/scope.h"

#include <functional>

class QWidget;

namespace ostrel {

class AppCopyScope {
public:
    using Holder = Scope<AppCopy>;

    static Holder *provide(QWidget *holder, AppCopy copy);
    static Holder *maybeOf(const QWidget *widget);
    // The nearest scope's copy, or an English copy where there is none.
    static AppCopy of(const QWidget *widget);
    // Calls `onChange` with the new copy whenever the nearest scope's language changes.
    static Holder *depend(QWidget *dependant, std::function<void(const AppCopy &)> onChange);

    // Whether dependants hear of the change from `previous` to `next`.
    static bool updateShouldNotify(const AppCopy &previous, const AppCopy &next);
};

} // namespace ostrel
