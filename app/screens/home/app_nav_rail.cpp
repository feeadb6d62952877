/*
 * Draws the wide-window navigation rail inside a scroll area that scrolls only vertically, and
 * rebuilds its content when the height crosses kFullMinHeight. build() makes a fresh body with the
 * menu button and one NavDestinationButton per destination. It then swaps that body into the
 * scroll area, deleting the old one, and reapplies the texts. resizeEvent calls build with the
 * compact flag, and build returns early when the mode is unchanged. m_current survives rebuilds,
 * so new buttons start with the right selection.
 */
#include "app/screens/home/app_nav_rail.h"

#include "app/l10n/app_copy_scope.h"
#include "app/screens/home/nav_destination_button.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace ostrel {

AppNavRail::AppNavRail(HomeTab current, std::function<void(HomeTab)> onSelect, std::function<void()> onOpenMenu,
                       QWidget *parent)
    : QWidget(parent), m_current(current), m_onSelect(std::move(onSelect)), m_onOpenMenu(std::move(onOpenMenu))
{
    setObjectName(QStringLiteral("app-nav-rail"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    // The first build is full-size, and the first resize switches to compact if the height is
    // below kFullMinHeight.
    build(false);
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
    AppCopyScope::depend(this, [this](const AppCopy &) { retranslate(); });
}

void AppNavRail::build(bool compact)
{
    // Every resize calls here, so this returns early when the rail is already built in this mode.
    // For example, heights of 700 and then 650 both stay full, and the rail is built only once.
    if (m_built && compact == m_compact)
        return;
    m_built = true;
    m_compact = compact;
    // The width is fixed at kCompactWidth (64) when compact and kFullMinWidth (88) when full.
    setFixedWidth(compact ? kCompactWidth : kFullMinWidth);

    auto *body = new QWidget;
    body->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(body);
    // Compact mode tightens the vertical margins to 4 instead of 8 and the spacing to 2 instead of
    // 4.
    column->setContentsMargins(0, compact ? 4 : 8, 0, compact ? 4 : 8);
    column->setSpacing(compact ? 2 : 4);

    m_menu = makeIconButton(QStringLiteral("rail-menu-button"), QStringLiteral("menu"), body);
    m_menu->setFixedSize(48, 48);
    connect(m_menu, &QToolButton::clicked, this, [this] {
        if (m_onOpenMenu)
            m_onOpenMenu();
    });
    column->addWidget(m_menu, 0, Qt::AlignHCenter);
    column->addSpacing(compact ? 4 : 12);

    // Destinations are read from the copy scope at build time, and later language changes arrive
    // through retranslate.
    const QList<HomeDestination> destinations = homeDestinations(AppCopyScope::of(this));
    const auto mode = compact ? NavDestinationButton::Mode::compact : NavDestinationButton::Mode::rail;
    for (const HomeDestination &destination : destinations) {
        auto *button = new NavDestinationButton(destination, mode, body);
        button->setSelected(destination.tab == m_current);
        connect(button, &QAbstractButton::clicked, this, [this, tab = destination.tab] {
            if (m_onSelect)
                m_onSelect(tab);
        });
        m_buttons[homeTabIndex(destination.tab)] = button;
        // Full-rail buttons take the column's width, while compact ones are centred.
        column->addWidget(button, 0, compact ? Qt::AlignHCenter : Qt::Alignment());
    }
    column->addStretch(1);
    // The old body goes with its buttons at once: no second set of keys lingers.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(body);
    // Sets the new menu button's tooltip and refreshes the destinations from the current copy.
    retranslate();
}

void AppNavRail::retranslate()
{
    const AppCopy copy = AppCopyScope::of(this);
    // The null checks cover the time before build has created the menu button and filled the
    // slots.
    if (m_menu)
        m_menu->setToolTip(copy.menu());
    for (const HomeDestination &destination : homeDestinations(copy)) {
        if (NavDestinationButton *button = m_buttons[homeTabIndex(destination.tab)])
            button->setDestination(destination);
    }
}

void AppNavRail::setCurrent(HomeTab tab)
{
    m_current = tab;
    for (NavDestinationButton *button : m_buttons) {
        if (button)
            button->setSelected(button->tab() == tab);
    }
}

void AppNavRail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The rail is compact when the new height is below kFullMinHeight: a height of 479 gives
    // compact and 480 gives full.
    build(event->size().height() < kFullMinHeight);
}

void AppNavRail::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    // A zero rail background in the theme falls back to the surface colour.
    const qint64 background = theme.navigationRail.background ? theme.navigationRail.background : theme.colors.surface;
    QPainter(this).fillRect(rect(), argbColor(background));
}

} // namespace ostrel
