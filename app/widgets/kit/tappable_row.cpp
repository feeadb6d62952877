/*
 * Draws a focusable row's feedback and turns clicks and keys into activated(). m_pressed and
 * m_ring hold the press and focus state that paintEvent reads; each change to them calls update.
 */
#include "app/widgets/kit/tappable_row.h"

#include "app/theme/text_style.h"
#include "app/theme/theme_applier.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ostrel {

bool isActivationKey(const QKeyEvent *event)
{
    const int key = event->key();
    // Repeats are left out, so holding a key down activates once.
    return !event->isAutoRepeat() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

TappableRow::TappableRow(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void TappableRow::paintEvent(QPaintEvent *)
{
    // Nothing is painted when idle, so whatever lies behind the row shows through.
    if (!underMouse() && !m_pressed && !m_ring)
        return;
    QPainter painter(this);
    const ThemeData &theme = themeOf(this);
    if (underMouse() || m_pressed) {
        QColor veil = argbColor(theme.colors.onSurface);
        veil.setAlphaF(m_pressed ? 0.12f : 0.06f);
        painter.fillRect(rect(), veil);
    }
    if (m_ring) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(argbColor(theme.colors.primary), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void TappableRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    update();
    event->accept();
}

void TappableRow::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that follows no left press on this row is passed on unhandled.
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    update();
    event->accept();
    // Releasing outside the row cancels the tap; the veil still clears.
    if (rect().contains(event->position().toPoint()))
        emit activated();
}

void TappableRow::keyPressEvent(QKeyEvent *event)
{
    if (isActivationKey(event))
        emit activated();
    else
        QWidget::keyPressEvent(event);
}

void TappableRow::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_ring = true;
    update();
}

void TappableRow::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_ring = false;
    update();
}

} // namespace ostrel
