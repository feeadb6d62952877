#include "app/widgets/app_menu_scope.h"

#include "app/l10n/app_copy_scope.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/kit_button.h"

#include <QPointer>
#include <QToolButton>

namespace ostrel {

AppMenuScope::Holder *AppMenuScope::provide(QWidget *holder, AppMenu menu)
{
    return Holder::provide(holder, std::move(menu), &AppMenuScope::updateShouldNotify);
}

AppMenuScope::Holder *AppMenuScope::maybeOf(const QWidget *widget)
{
    return Holder::maybeOf(widget);
}

AppMenuScope::Holder *AppMenuScope::depend(QWidget *dependant, std::function<void(const AppMenu &)> onChange)
{
    return Holder::depend(dependant, std::move(onChange));
}

bool AppMenuScope::updateShouldNotify(const AppMenu &previous, const AppMenu &next)
{
    return previous.showButton != next.showButton;
}

QToolButton *appMenuButton(const QWidget *context)
{
    AppMenuScope::Holder *scope = AppMenuScope::maybeOf(context);
    if (!scope || !scope->value().showButton)
        return nullptr;
    auto *button = new ToolButton;
    button->setObjectName(QStringLiteral("app-menu-button"));
    button->setIcon(materialIcon(QStringLiteral("menu")));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(AppCopyScope::of(context).menu());
    // The action held at the time of the press: a newer one replaces it without a rebuild.
    QPointer<AppMenuScope::Holder> guard(scope);
    QObject::connect(button, &QToolButton::clicked, button, [guard] {
        if (!guard)
            return;
        // A copy: the action may hand down a new scope value while it runs.
        const std::function<void()> open = guard->value().onOpenMenu;
        if (open)
            open();
    });
    return button;
}

} // namespace ostrel
