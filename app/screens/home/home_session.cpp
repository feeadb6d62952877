/*
 * Holds the current tab and one TabStack of callbacks per tab, indexed by homeTabIndex, and
 * decides from them what a tab press or a back request does. Depth changes reported through
 * stackChanged are merged into a single stacksChanged, emitted on a later event-loop turn.
 */
#include "app/screens/home/home_session.h"

#include <QTimer>

namespace ostrel {

HomeSession::HomeSession(QObject *parent) : QObject(parent) {}

void HomeSession::setStack(HomeTab tab, TabStack stack)
{
    m_stacks[homeTabIndex(tab)] = std::move(stack);
}

bool HomeSession::canPop(HomeTab tab) const
{
    const TabStack &stack = m_stacks[homeTabIndex(tab)];
    // An empty TabStack, whose canPop was never set, counts as unable to pop, so an unbuilt tab
    // behaves as if it were at its first page.
    return stack.canPop && stack.canPop();
}

bool HomeSession::canPopInTab() const
{
    return canPop(m_tab);
}

void HomeSession::select(HomeTab tab)
{
    if (tab == m_tab) {
        if (canPop(tab))
            m_stacks[homeTabIndex(tab)].popToFirst();
        return;
    }
    setTab(tab);
}

void HomeSession::setTab(HomeTab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    emit tabChanged(tab);
}

HomeSession::BackOutcome HomeSession::handleBack()
{
    if (canPop(m_tab)) {
        m_stacks[homeTabIndex(m_tab)].requestPop();
        return BackOutcome::popped;
    }
    if (m_tab != HomeTab::bible) {
        setTab(HomeTab::bible);
        return BackOutcome::toBible;
    }
    return BackOutcome::letThrough;
}

void HomeSession::stackChanged()
{
    // Further calls before the queued turn runs fold into the emission already pending.
    if (m_changeQueued)
        return;
    m_changeQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_changeQueued = false;
        emit stacksChanged();
    });
}

} // namespace ostrel
