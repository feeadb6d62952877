#include "app/screens/reader/reader_keys.h"

#include "app/widget_tree/arrow_keys.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <optional>
#include <utility>

namespace ostrel {

namespace {

Qt::KeyboardModifiers plainModifiers(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

ReaderKeys::ReaderKeys(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("reader-keys"));
    setFocusPolicy(Qt::StrongFocus);
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, &ReaderKeys::focusChanged);
}

ReaderKeys::~ReaderKeys()
{
    // A child that goes with us may hold the focus: its move would reach members already gone.
    disconnect(m_focusConnection);
}

void ReaderKeys::takeFocusBackFrom(QWidget *part)
{
    m_parts.append(part);
    part->installEventFilter(this);
}

void ReaderKeys::focusChanged(QWidget *old, QWidget *now)
{
    // The control with the focus is watched for the keys the reader keeps for itself.
    if (m_watched && !m_parts.contains(m_watched))
        m_watched->removeEventFilter(this);
    m_watched = nullptr;
    if (m_outside)
        m_outside->removeEventFilter(this);
    m_outside = nullptr;
    const bool inside = now && (now == this || isAncestorOf(now));
    const TabMove move = std::exchange(m_tabMove, TabMove::none);
    if (inside && move != TabMove::none && old && old != this && !isAncestorOf(old)) {
        // Tab from the controls around: into the page at its first part, Shift+Tab at its last.
        const QList<QWidget *> chain = tabChain();
        QWidget *entry = chain.isEmpty() ? nullptr : (move == TabMove::forward ? chain.first() : chain.last());
        if (entry && entry != now) {
            entry->setFocus(move == TabMove::forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return; // the move to the entry watched what it had to
        }
    }
    if (inside && now != this) {
        m_watched = now;
        now->installEventFilter(this);
    } else if (now && !inside) {
        // Outside the page only a Tab is listened for, to tell where it enters.
        m_outside = now;
        now->installEventFilter(this);
    }
}

bool ReaderKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends the hide event before it moves the focus off a hidden widget: taking the focus
    // now leaves it nothing to move.
    if (event->type() == QEvent::Hide && watched->isWidgetType() && m_parts.contains(static_cast<QWidget *>(watched))) {
        auto *part = static_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == part || part->isAncestorOf(focus)))
            setFocus(Qt::OtherFocusReason);
    }
    if (event->type() == QEvent::KeyPress && watched == m_outside) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier))
                m_tabMove = TabMove::backward;
            else if (key->key() == Qt::Key_Tab)
                m_tabMove = TabMove::forward;
            // Heard only while this key moves the focus.
            if (m_tabMove != TabMove::none)
                QMetaObject::invokeMethod(this, [this] { m_tabMove = TabMove::none; }, Qt::QueuedConnection);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && watched == m_watched && watched == QApplication::focusWidget()) {
        if (controlKey(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool ReaderKeys::controlKey(QWidget *control, QKeyEvent *event)
{
    if (plainModifiers(event) != Qt::NoModifier)
        return false;
    const int key = event->key();
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && !usesArrowKeys(control)) {
        // A button would move the focus on with the arrows: here they turn chapters.
        if (!event->isAutoRepeat() && m_actions.moveChapter)
            m_actions.moveChapter(key == Qt::Key_Left ? -1 : +1);
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Leaving a control gives the keys back to the reader.
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void ReaderKeys::keyPressEvent(QKeyEvent *event)
{
    // Typing in a field inside the page (the note, a search) moves nothing.
    const Qt::KeyboardModifiers modifiers = plainModifiers(event);
    if (!hasFocus() || (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)) {
        event->ignore();
        return;
    }
    const bool plain = modifiers == Qt::NoModifier;
    const int key = event->key();
    if (plain && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        if (event->isAutoRepeat()) {
            event->ignore();
            return;
        }
        if (m_actions.moveChapter)
            m_actions.moveChapter(key == Qt::Key_Left ? -1 : +1);
        event->accept();
        return;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_actions.moveVerseCursor &&
        m_actions.moveVerseCursor(key == Qt::Key_Up ? -1 : +1, !plain)) {
        event->accept();
        return;
    }
    if (plain && key == Qt::Key_Space && m_actions.toggleVerse) {
        m_actions.toggleVerse();
        event->accept();
        return;
    }
    if (plain && key == Qt::Key_Escape) {
        if (m_actions.escape)
            m_actions.escape();
        event->accept(); // never a back request: the reader stays
        return;
    }
    std::optional<QAbstractSlider::SliderAction> scroll;
    if (plain && key == Qt::Key_Up)
        scroll = QAbstractSlider::SliderSingleStepSub;
    else if (plain && key == Qt::Key_Down)
        scroll = QAbstractSlider::SliderSingleStepAdd;
    else if (plain && key == Qt::Key_PageUp)
        scroll = QAbstractSlider::SliderPageStepSub;
    else if (plain && key == Qt::Key_PageDown)
        scroll = QAbstractSlider::SliderPageStepAdd;
    else if (!plain && key == Qt::Key_Space)
        scroll = QAbstractSlider::SliderPageStepSub;
    else if (plain && key == Qt::Key_Home)
        scroll = QAbstractSlider::SliderToMinimum;
    else if (plain && key == Qt::Key_End)
        scroll = QAbstractSlider::SliderToMaximum;
    if (scroll && m_actions.scroll) {
        m_actions.scroll(*scroll);
        event->accept();
        return;
    }
    event->ignore();
}

QList<QWidget *> ReaderKeys::tabChain() const
{
    const QList<QWidget *> regions = m_actions.tabRegions ? m_actions.tabRegions() : QList<QWidget *>{};
    const auto regionOf = [&regions](const QWidget *widget) {
        for (qsizetype i = 0; i < regions.size(); ++i) {
            if (regions[i] && (regions[i] == widget || regions[i]->isAncestorOf(widget)))
                return int(i);
        }
        return -1;
    };
    // The window's focus chain holds the page's widgets in the order they were made; the
    // regions put them in the order they stand.
    struct Stop {
        QWidget *widget;
        int region;
    };
    QList<Stop> stops;
    QWidget *widget = const_cast<ReaderKeys *>(this);
    do {
        const bool here = widget == this || isAncestorOf(widget);
        if (here && isTabStop(widget))
            stops.append({widget, widget == this ? -1 : regionOf(widget)});
        widget = widget->nextInFocusChain();
    } while (widget && widget != this);
    std::stable_sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) { return a.region < b.region; });
    QList<QWidget *> out;
    for (const Stop &stop : stops)
        out.append(stop.widget);
    return out;
}

bool ReaderKeys::isTabStop(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
           !widget->focusProxy();
}

QWidget *ReaderKeys::stopOutside(bool next) const
{
    QWidget *widget = const_cast<ReaderKeys *>(this);
    for (;;) {
        widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain();
        if (!widget || widget == this)
            return nullptr;
        if (!isAncestorOf(widget) && widget->window() == window() && isTabStop(widget))
            return widget;
    }
}

bool ReaderKeys::focusNextPrevChild(bool next)
{
    const QList<QWidget *> chain = tabChain();
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    if (chain.isEmpty() || at < 0)
        return QWidget::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const qsizetype to = at + (next ? 1 : -1);
    if (to < 0 || to >= chain.size()) {
        // Past the page's ends: on to the controls around it, or round the page when none.
        if (QWidget *outside = stopOutside(next)) {
            outside->setFocus(reason);
            return true;
        }
    }
    chain[(to + chain.size()) % chain.size()]->setFocus(reason);
    return true;
}

} // namespace ostrel
