#include "app/screens/home/home_session.h"

#include "app/widgets/kit/page_stack.h"

#include <QTimer>

namespace ostrel {

HomeSession::HomeSession(QObject *parent) : QObject(parent) {}

void HomeSession::setStack(HomeTab tab, PageStack *stack)
{
    if (PageStack *old = m_stacks[homeTabIndex(tab)])
        disconnect(old, nullptr, this, nullptr);
    m_stacks[homeTabIndex(tab)] = stack;
    if (stack)
        connect(stack, &PageStack::changed, this, &HomeSession::scheduleStacksChanged);
}

PageStack *HomeSession::stackOf(HomeTab tab) const
{
    return m_stacks[homeTabIndex(tab)];
}

bool HomeSession::canPopInTab() const
{
    const PageStack *stack = stackOf(m_tab);
    return stack && stack->canPop();
}

void HomeSession::select(HomeTab tab)
{
    if (tab == m_tab) {
        if (PageStack *stack = stackOf(tab); stack && stack->canPop())
            stack->popUntil(stack->firstPage());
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
    if (PageStack *stack = stackOf(m_tab); stack && stack->canPop()) {
        stack->maybePop();
        return BackOutcome::popped;
    }
    if (m_tab != HomeTab::bible) {
        setTab(HomeTab::bible);
        return BackOutcome::toBible;
    }
    return BackOutcome::letThrough;
}

void HomeSession::scheduleStacksChanged()
{
    if (m_changeQueued)
        return;
    m_changeQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_changeQueued = false;
        emit stacksChanged();
    });
}

} // namespace ostrel
