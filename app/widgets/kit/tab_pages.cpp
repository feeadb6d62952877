/*
 * Shows the bar's current page: every change by key or swipe goes through step, which sets the
 * bar's index, and the bar's currentChanged moves the stack. Sideways wheel deltas add up in
 * m_swiped until kSwipeDistance, turning at most one page per swipe. m_swiped and m_turned reset
 * at ScrollBegin or when m_swipeEnd fires.
 */
#include "app/widgets/kit/tab_pages.h"

#include "app/widgets/kit/tab_bar.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace ostrel {

namespace {
constexpr int kSwipeEndMs = 200; // a trackpad without phases has ended its swipe after this pause
} // namespace

TabPages::TabPages(TabBar *bar, QWidget *parent) : QStackedWidget(parent), m_bar(bar), m_swipeEnd(new QTimer(this))
{
    setObjectName(QStringLiteral("tab-pages"));
    // A bar index that has no page yet is ignored; addPage shows it when that page arrives.
    connect(bar, &TabBar::currentChanged, this, [this](int index) {
        if (index < count())
            setCurrentIndex(index);
    });
    m_swipeEnd->setSingleShot(true);
    m_swipeEnd->setInterval(kSwipeEndMs);
    connect(m_swipeEnd, &QTimer::timeout, this, [this] {
        m_swiped = 0;
        m_turned = false;
    });
    const auto shortcut = [this](const QKeySequence &keys, int direction) {
        auto *key = new QShortcut(keys, this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, direction] { step(direction); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

void TabPages::addPage(QWidget *page)
{
    addWidget(page);
    // With the bar already at index 2, adding the third page (count 3) shows it at once.
    if (m_bar->currentIndex() == count() - 1)
        setCurrentIndex(count() - 1);
}

void TabPages::step(int direction)
{
    const int to = m_bar->currentIndex() + direction;
    // Stops at the first and last page; there is no wrap-around.
    if (to >= 0 && to < count())
        m_bar->setCurrentIndex(to);
}

// Ctrl+Tab reaches the pages as a key that their children leave: shortcuts never see Tab.
void TabPages::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
        const bool back = event->key() == Qt::Key_Backtab ||
                          (event->key() == Qt::Key_Tab && event->modifiers().testFlag(Qt::ShiftModifier));
        if (back || event->key() == Qt::Key_Tab) {
            step(back ? -1 : 1);
            return;
        }
    }
    QStackedWidget::keyPressEvent(event);
}

void TabPages::wheelEvent(QWheelEvent *event)
{
    // A wheel without pixel deltas counts a quarter of its angle: a notch of 120 is 30, so four
    // notches make a swipe.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 4 : event->pixelDelta();
    if (event->phase() == Qt::ScrollBegin) {
        m_swiped = 0;
        m_turned = false;
    }
    // A mostly vertical event is left to the parent; an ending phase resets the swipe at once
    // through the timer.
    if (std::abs(delta.x()) <= std::abs(delta.y())) {
        if (event->phase() == Qt::ScrollEnd)
            m_swipeEnd->start(0);
        event->ignore();
        return;
    }
    event->accept();
    m_swiped += delta.x();
    // Without phases each event restarts the 200 ms timer, so the swipe ends after that pause.
    if (event->phase() == Qt::NoScrollPhase)
        m_swipeEnd->start();
    if (m_turned || std::abs(m_swiped) < kSwipeDistance)
        return;
    m_turned = true;
    // The content follows the fingers: moved towards the left, the page on the right comes in.
    const bool towardsLeft = m_swiped < 0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // In left-to-right, a leftward swipe (m_swiped below zero) steps forward; right-to-left
    // reverses both directions.
    step(towardsLeft != rtl ? 1 : -1);
}

} // namespace ostrel
