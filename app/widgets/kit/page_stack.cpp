/*
 * Keeps a stack of page widgets shown one at a time in a QStackedLayout, each entry carrying the
 * page, a Completion that answers when the page leaves, and the widget that had focus when the
 * page was covered. Push, replace, pop and popUntil follow one order: note whether focus is inside
 * the stack, change m_entries, show the new top, drop the removed entries (hide, delete later,
 * complete their answers), then emit changed. Back keys and the mouse's back button arrive through
 * keyPressEvent and mousePressEvent and go through maybePop, which lets the top page's back guard
 * refuse first.
 */
#include "app/widgets/kit/page_stack.h"

#include "app/widgets/kit/back_request.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedLayout>

namespace ostrel {

PageStack::PageStack(QWidget *firstPage, QWidget *parent) : QWidget(parent)
{
    // Clicking a page's empty space focuses the stack, so back keys reach it.
    setFocusPolicy(Qt::ClickFocus);
    m_layout = new QStackedLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (firstPage) {
        // The first page is added without showTop or changed: the layout shows the first widget
        // added to it, and focus is left alone.
        m_entries.append(Entry{firstPage, {}, {}});
        addPage(firstPage);
    }
}

PageStack::~PageStack()
{
    // Pages still on the stack answer none; their widgets go with this one.
    for (Entry &entry : m_entries)
        entry.answer.complete(std::nullopt);
}

PageStack *PageStack::of(const QWidget *widget)
{
    // The walk starts at the widget itself, so a stack finds itself, and with nested stacks the
    // nearest one wins.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<const PageStack *>(w))
            return const_cast<PageStack *>(stack);
    }
    return nullptr;
}

QWidget *PageStack::top() const
{
    // Pages are held through QPointer, so a page deleted elsewhere reads as nullptr while its
    // entry stays.
    return m_entries.isEmpty() ? nullptr : m_entries.last().page.data();
}

QWidget *PageStack::firstPage() const
{
    return m_entries.isEmpty() ? nullptr : m_entries.first().page.data();
}

QList<QWidget *> PageStack::pages() const
{
    QList<QWidget *> result;
    for (const Entry &entry : m_entries)
        result.append(entry.page.data());
    return result;
}

void PageStack::pushPage(QWidget *page)
{
    pushEntry(page);
}

void PageStack::replacePage(QWidget *page)
{
    replaceEntry(page);
}

bool PageStack::pop()
{
    return popWith(std::nullopt);
}

Completion<Answer> PageStack::pushEntry(QWidget *page)
{
    Entry entry{page, {}, {}};
    // A null page leaves the stack as it is, emits nothing, and returns an answer already
    // completed with none.
    if (!page) {
        entry.answer.complete(std::nullopt);
        return entry.answer;
    }
    // Read before the top changes, since the focused widget is about to be hidden with the old
    // top.
    const bool focusHere = ownsFocus();
    if (!m_entries.isEmpty()) {
        QWidget *focus = window()->focusWidget();
        // Focus is remembered only when it lies in the page being covered; popping back to that
        // page restores it in showTop.
        if (focus && top() && top()->isAncestorOf(focus))
            m_entries.last().focusBeforeCover = focus;
    }
    m_entries.append(entry);
    addPage(page);
    showTop(focusHere, nullptr);
    emit changed();
    return entry.answer;
}

Completion<Answer> PageStack::replaceEntry(QWidget *page)
{
    // On an empty stack a replace is a push.
    if (m_entries.isEmpty())
        return pushEntry(page);
    Entry entry{page, {}, {}};
    if (!page) {
        entry.answer.complete(std::nullopt);
        return entry.answer;
    }
    const bool focusHere = ownsFocus();
    // The old entry leaves the list first but is dropped only after the new top is current; its
    // answer completes with none.
    Entry old = m_entries.takeLast();
    m_entries.append(entry);
    addPage(page);
    showTop(focusHere, nullptr);
    dropEntry(old, std::nullopt);
    emit changed();
    return entry.answer;
}

bool PageStack::popWith(Answer answer)
{
    // When canPop refuses, nothing changes, nothing is emitted, and false is returned.
    if (!canPop())
        return false;
    const bool focusHere = ownsFocus();
    Entry old = m_entries.takeLast();
    // After takeLast the uncovered page is last; the focus it saved when covered is offered back.
    showTop(focusHere, m_entries.last().focusBeforeCover);
    dropEntry(old, std::move(answer));
    emit changed();
    return true;
}

void PageStack::popUntil(QWidget *page)
{
    int index = -1;
    for (int i = 0; i < m_entries.size(); ++i) {
        // No break, so a page listed twice counts at its last place: in [A, B, A, C], popUntil(A)
        // drops only C.
        if (m_entries[i].page == page)
            index = i;
    }
    // A page not on the stack, or already on top, changes nothing and emits nothing.
    if (index < 0 || index == m_entries.size() - 1)
        return;
    const bool focusHere = ownsFocus();
    QList<Entry> dropped = m_entries.mid(index + 1);
    m_entries.resize(index + 1);
    showTop(focusHere, m_entries.last().focusBeforeCover);
    // Top first, as if popped one by one.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
        dropEntry(*it, std::nullopt);
    emit changed();
}

bool PageStack::maybePop()
{
    // A refusal by the back guard counts as handled, so the event is accepted and no outer stack
    // or screen pops instead.
    if (QWidget *page = top(); page && !backAllowed(page))
        return true;
    // False when nothing can be popped, so the caller ignores the event and it reaches the widgets
    // around.
    if (!canPop())
        return false;
    pop();
    return true;
}

void PageStack::keyPressEvent(QKeyEvent *event)
{
    // Taken here, so that no stack or screen around takes it as its own back request.
    if (keptOnEscape(event, top())) {
        event->accept();
        return;
    }
    if (isBackRequest(event) && maybePop()) {
        event->accept();
        return;
    }
    event->ignore();
}

void PageStack::mousePressEvent(QMouseEvent *event)
{
    if (isBackRequest(event) && maybePop()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void PageStack::addPage(QWidget *page)
{
    m_layout->addWidget(page);
}

void PageStack::dropEntry(Entry entry, Answer answer)
{
    if (QWidget *page = entry.page.data()) {
        m_layout->removeWidget(page);
        // Taken out of the layout and hidden at once, so it vanishes even while its deletion
        // waits.
        page->hide();
        // Later: the pop may come from inside the page itself (a button of it).
        page->deleteLater();
    }
    entry.answer.complete(std::move(answer));
}

bool PageStack::ownsFocus() const
{
    QWidget *focus = window()->focusWidget();
    // No focus widget at all counts as owned, so the new top can still take focus.
    return !focus || focus == this || isAncestorOf(focus);
}

void PageStack::showTop(bool focusHere, QPointer<QWidget> restoreFocus)
{
    QWidget *page = top();
    if (!page)
        return;
    m_layout->setCurrentWidget(page);
    // The new top page takes the focus unless it is elsewhere (in a sheet over the stack).
    if (!focusHere)
        return;
    // The saved widget is used only while it is still inside the new top and visible; otherwise
    // the page itself if it can take focus, else the stack, so back keys still reach
    // keyPressEvent.
    if (restoreFocus && page->isAncestorOf(restoreFocus) && restoreFocus->isVisible())
        restoreFocus->setFocus(Qt::OtherFocusReason);
    else if (page->focusPolicy() != Qt::NoFocus)
        page->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

} // namespace ostrel
