/*
 * Binds AppCopy to the generic widget-tree Scope. provide registers updateShouldNotify as the
 * notify test, so dependants are called only when a new copy's language differs from the old one;
 * of falls back to English, and AppCopy::of is routed through it.
 */
#include "app/l10n/app_copy_scope.h"

namespace ostrel {

AppCopyScope::Holder *AppCopyScope::provide(QWidget *holder, AppCopy copy)
{
    return Holder::provide(holder, copy, &AppCopyScope::updateShouldNotify);
}

AppCopyScope::Holder *AppCopyScope::maybeOf(const QWidget *widget)
{
    return Holder::maybeOf(widget);
}

AppCopy AppCopyScope::of(const QWidget *widget)
{
    if (const Holder *scope = maybeOf(widget))
        return scope->value();
    return AppCopy(UiLanguage::en);
}

AppCopyScope::Holder *AppCopyScope::depend(QWidget *dependant, std::function<void(const AppCopy &)> onChange)
{
    return Holder::depend(dependant, std::move(onChange));
}

bool AppCopyScope::updateShouldNotify(const AppCopy &previous, const AppCopy &next)
{
    return previous.language() != next.language();
}

AppCopy AppCopy::of(const QWidget *widget)
{
    return AppCopyScope::of(widget);
}

} // namespace ostrel
