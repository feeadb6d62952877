#pragma once

// The home screen's state and rules, apart from its widgets: the current tab, the page stack
// of each tab, what a press on a tab does, where a back request goes and when the side menu
// may be dragged open.
//
//   session.select(HomeTab::notes);      // another tab: it becomes current
//   session.select(HomeTab::notes);      // the current one: its stack pops to its first page
//   session.handleBack();                // pops, or goes to the Bible tab, or does nothing
//
// A change of a stack's depth is reported once on a later turn (stacksChanged), so the rules
// that follow the depth (back, edge drag) are asked again after the page has settled.

#include "app/screens/home/home_tab.h"

#include <QObject>

#include <array>
#include <functional>

namespace ostrel {

// What the session asks of a tab's page stack. The screen builds the stacks and hands these
// in, so the session holds no widget; an empty one stands for a stack not built yet.
struct TabStack {
    std::function<bool()> canPop;     // a page covers the first one
    std::function<void()> popToFirst; // back to the first page
    std::function<void()> requestPop; // a back request: the top page may refuse it
};

class HomeSession : public QObject {
    Q_OBJECT
public:
    enum class BackOutcome {
        letThrough, // the Bible tab at its first page: the platform's business (nothing here)
        popped,     // the current tab's stack took it (its page may have refused)
        toBible,    // another tab at its first page: the Bible tab became current
    };

    explicit HomeSession(QObject *parent = nullptr);

    HomeTab tab() const { return m_tab; }

    // Registers the tab's page stack; the screen reports its changes (stackChanged).
    void setStack(HomeTab tab, TabStack stack);
    // A page was pushed, popped or replaced in some tab's stack.
    void stackChanged();
    // The current tab's stack exists and can pop.
    bool canPopInTab() const;
    // The side menu opens by an edge drag only at the current tab's first page.
    bool edgeDragOpensMenu() const { return !canPopInTab(); }
    // Whether a back request at this moment would be left to the platform.
    bool letsBackThrough() const { return !canPopInTab() && m_tab == HomeTab::bible; }

    // A press on a tab's control (rail, bar, the side menu's entries).
    void select(HomeTab tab);
    // Makes the tab current without touching its stack.
    void setTab(HomeTab tab);
    // A back request on the home screen.
    BackOutcome handleBack();

signals:
    void tabChanged(HomeTab tab);
    // A page was pushed, popped or replaced in some tab (reported on a later turn).
    void stacksChanged();

private:
    bool canPop(HomeTab tab) const;

    HomeTab m_tab = HomeTab::bible;
    std::array<TabStack, 5> m_stacks;
    bool m_changeQueued = false;
};

} // namespace ostrel
