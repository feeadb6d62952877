/*
 * Draws the narrow-window tab bar: one NavDestinationButton per destination, stretched equally
 * across a row. Buttons are stored by homeTabIndex so that setCurrent and the copy-scope callback
 * can reach them. A click only reports the tab to onSelect, and selection changes when the owner
 * calls setCurrent. Theme changes repaint the bar, and language changes push new destinations into
 * the existing buttons.
 */
#include "app/screens/home/app_bottom_nav.h"

#include "app/l10n/app_copy_scope.h"
#include "app/screens/home/nav_destination_button.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"

#include <QHBoxLayout>
#include <QPainter>

namespace ostrel {

AppBottomNav::AppBottomNav(HomeTab current, std::function<void(HomeTab)> onSelect, QWidget *parent)
    : QWidget(parent), m_current(current)
{
    setObjectName(QStringLiteral("app-bottom-nav"));
    auto *row = new QHBoxLayout(this);
    // The 1-pixel top margin keeps the buttons clear of the hairline painted in paintEvent.
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(0);
    for (const HomeDestination &destination : homeDestinations(AppCopyScope::of(this))) {
        auto *button = new NavDestinationButton(destination, NavDestinationButton::Mode::bar, this);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setSelected(destination.tab == current);
        // The click does not change selection itself, so the owner must call setCurrent.
        connect(button, &QAbstractButton::clicked, this, [onSelect, tab = destination.tab] {
            if (onSelect)
                onSelect(tab);
        });
        // setCurrent and the copy callback use every slot without a null check, so each of the
        // five tabs needs a destination.
        m_buttons[homeTabIndex(destination.tab)] = button;
        row->addWidget(button, 1);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
    AppCopyScope::depend(this, [this](const AppCopy &copy) {
        for (const HomeDestination &destination : homeDestinations(copy))
            m_buttons[homeTabIndex(destination.tab)]->setDestination(destination);
    });
}

void AppBottomNav::setCurrent(HomeTab tab)
{
    m_current = tab;
    for (NavDestinationButton *button : m_buttons)
        button->setSelected(button->tab() == tab);
}

void AppBottomNav::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    painter.fillRect(rect(), argbColor(theme.navigationBar.background));
    // The bar's elevation, as a hairline above it.
    QColor edge = argbColor(theme.colors.outline);
    // The outline colour is drawn at 35% opacity.
    edge.setAlphaF(0.35);
    painter.fillRect(QRect(0, 0, width(), 1), edge);
}

} // namespace ostrel
