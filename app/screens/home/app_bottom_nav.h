#pragma once

// The navigation of narrow windows ("app-bottom-nav") under the tab content: the five
// destinations side by side, each with its icon and label (the label also its tooltip).

#include "app/screens/home/home_tab.h"

#include <QWidget>

#include <array>
#include <functional>

namespace ostrel {

class NavDestinationButton;

class AppBottomNav : public QWidget {
    Q_OBJECT
public:
    AppBottomNav(HomeTab current, std::function<void(HomeTab)> onSelect, QWidget *parent = nullptr);

    HomeTab current() const { return m_current; }
    void setCurrent(HomeTab tab);
    NavDestinationButton *button(HomeTab tab) const { return m_buttons[homeTabIndex(tab)]; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HomeTab m_current;
    std::array<NavDestinationButton *, 5> m_buttons{};
};

} // namespace ostrel
