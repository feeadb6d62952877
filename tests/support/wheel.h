#pragma once

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

namespace ostrel::test {

// Turns a mouse wheel over the middle of the widget by whole notches: positive towards the user,
// which moves a page down (and a drop-down or spin box to its next value).
inline void turnWheel(QWidget *widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace ostrel::test
