#include "app/screens/reader/reader_keys.h"

#include <QApplication>
#include <QKeyEvent>

#include <optional>

namespace ostrel {

ReaderKeys::ReaderKeys(Actions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("reader-keys"));
    setFocusPolicy(Qt::StrongFocus);
}

void ReaderKeys::takeFocusBackFrom(QWidget *part)
{
    part->installEventFilter(this);
}

bool ReaderKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends the hide event before it moves the focus off a hidden widget: taking the focus
    // now leaves it nothing to move.
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto *part = static_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == part || part->isAncestorOf(focus)))
            setFocus(Qt::OtherFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

void ReaderKeys::keyPressEvent(QKeyEvent *event)
{
    // Typing in a field inside the page (the note, a search) moves nothing.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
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
    std::optional<QAbstractSlider::SliderAction> scroll;
    if (plain && key == Qt::Key_Up)
        scroll = QAbstractSlider::SliderSingleStepSub;
    else if (plain && key == Qt::Key_Down)
        scroll = QAbstractSlider::SliderSingleStepAdd;
    else if (plain && key == Qt::Key_PageUp)
        scroll = QAbstractSlider::SliderPageStepSub;
    else if (plain && key == Qt::Key_PageDown)
        scroll = QAbstractSlider::SliderPageStepAdd;
    else if (key == Qt::Key_Space)
        scroll = plain ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub;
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

} // namespace ostrel
