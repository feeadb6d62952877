/*
 * Walks up the widget's parents, and for each scroll area whose viewport contains the widget,
 * moves its scroll bars. Each move brings the rect's top-left corner to the alignment share of
 * that viewport.
 */
#include "app/widgets/scroll_into_view.h"

#include <QAbstractScrollArea>
#include <QRect>
#include <QScrollBar>

#include <cmath>

namespace ostrel {

void scrollIntoView(QWidget *widget, const QRect &rect, double alignment)
{
    if (!widget)
        return;
    for (QWidget *ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(ancestor);
        // A scroll area that holds the widget outside its viewport, or an ancestor that is no
        // scroll area, is passed over.
        if (!area || !area->viewport()->isAncestorOf(widget))
            continue;
        QWidget *viewport = area->viewport();
        // Mapped afresh for each area: scrolling an inner one moves the part within the outer.
        const QPoint topLeft = widget->mapTo(viewport, rect.topLeft());
        QScrollBar *vertical = area->verticalScrollBar();
        // Only a bar with a range is moved; QScrollBar::setValue keeps the value within that
        // range.
        if (vertical->maximum() > vertical->minimum())
            vertical->setValue(vertical->value() + topLeft.y() - int(std::lround(alignment * viewport->height())));
        QScrollBar *horizontal = area->horizontalScrollBar();
        if (horizontal->maximum() > horizontal->minimum())
            horizontal->setValue(horizontal->value() + topLeft.x() - int(std::lround(alignment * viewport->width())));
    }
}

} // namespace ostrel
