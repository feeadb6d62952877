#pragma once

// The navigation of wide windows ("app-nav-rail"), beside the tab content: a menu button
// ("rail-menu-button") and the five destinations. With at least 480 of height it is the full
// rail, at least 88 wide, each destination's label below its icon; lower, the compact rail, 64
// wide, icons only with their labels as tooltips. Either scrolls vertically when the window is
// lower than its content.

#include "app/screens/home/home_tab.h"

#include <QWidget>

#include <array>
#include <functional>

class QScrollArea;
class QToolButton;

namespace ostrel {

class NavDestinationButton;

class AppNavRail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFullMinHeight = 480;
    static constexpr int kFullMinWidth = 88;
    static constexpr int kCompactWidth = 64;

    AppNavRail(HomeTab current, std::function<void(HomeTab)> onSelect, std::function<void()> onOpenMenu,
               QWidget *parent = nullptr);

    HomeTab current() const { return m_current; }
    void setCurrent(HomeTab tab);
    bool isCompact() const { return m_compact; }
    NavDestinationButton *button(HomeTab tab) const { return m_buttons[homeTabIndex(tab)]; }
    QToolButton *menuButton() const { return m_menu; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void build(bool compact);
    void retranslate();

    HomeTab m_current;
    std::function<void(HomeTab)> m_onSelect;
    std::function<void()> m_onOpenMenu;
    bool m_compact = false;
    bool m_built = false;
    QScrollArea *m_scroll = nullptr;
    QToolButton *m_menu = nullptr;
    std::array<NavDestinationButton *, 5> m_buttons{};
};

} // namespace ostrel
