/*
 * Walks the layouts under root depth first, collecting widgets that take Tab focus and have no
 * focus proxy. It then chains each stop to the next with setTabOrder.
 */
#include "app/widgets/kit/tab_order.h"

#include <QLayout>
#include <QScrollArea>
#include <QWidget>

namespace ostrel {

namespace {

void collect(QWidget *widget, QList<QWidget *> &stops);

void collect(QLayout *layout, QList<QWidget *> &stops)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        // Items are visited in layout order; spacers have neither a widget nor a layout and are
        // skipped.
        if (QWidget *widget = item->widget())
            collect(widget, stops);
        else if (QLayout *inner = item->layout())
            collect(inner, stops);
    }
}

void collect(QWidget *widget, QList<QWidget *> &stops)
{
    if (widget->isWindow())
        return;
    // A tab stop's children are not walked unless it is a scroll area, whose content widget is
    // then collected too; separate windows are skipped whole.
    if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
        stops << widget;
        if (!qobject_cast<QScrollArea *>(widget))
            return;
    }
    if (auto *scroll = qobject_cast<QScrollArea *>(widget); scroll && scroll->widget())
        collect(scroll->widget(), stops);
    else if (widget->layout())
        collect(widget->layout(), stops);
}

} // namespace

void orderTabStops(QWidget *root)
{
    QList<QWidget *> stops;
    if (root->layout())
        collect(root->layout(), stops);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

} // namespace ostrel
