#include "app/widget_tree/focused_wheel.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

namespace ostrel {

namespace {

// Hands the wheel to the control's ancestors, nearest first, until one takes it: what Qt does
// with a wheel a widget ignores, done here for every wheel (Qt hands on only those that came
// from the system).
void handOn(QWidget *control, const QWheelEvent *wheel)
{
    QPointF at = wheel->position();
    for (QWidget *from = control; !from->isWindow() && !from->testAttribute(Qt::WA_NoMousePropagation);) {
        at += from->pos();
        from = from->parentWidget();
        if (!from)
            return;
        QWheelEvent handed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                           wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                           wheel->pointingDevice());
        handed.setTimestamp(wheel->timestamp());
        if (QCoreApplication::sendEvent(from, &handed) && handed.isAccepted())
            return;
    }
}

class FocusedWheel : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *control = static_cast<QWidget *>(watched);
        if (control->hasFocus())
            return false;
        handOn(control, static_cast<QWheelEvent *>(event));
        event->accept(); // handed on: Qt must not hand it on a second time
        return true;
    }
};

} // namespace

void takeWheelOnlyWhenFocused(QWidget *control)
{
    // A wheel would first give the focus to a control that takes it by wheel.
    if ((control->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new FocusedWheel(control));
}

} // namespace ostrel
