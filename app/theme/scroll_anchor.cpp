/*
 * Keeps the reader's place in scroll areas across a relayout. ofScrolledAreas takes one anchor for
 * each visible area that is scrolled down. Each anchor notes a widget near the viewport's top and
 * its y in viewport coordinates. restore, called after layOutPending, scrolls by however far that
 * widget moved. Areas marked with keepsItsOwnPlace get no anchor.
 */
#include "app/theme/scroll_anchor.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace ostrel {

ScrollAnchor::ScrollAnchor(QScrollArea *area) : m_area(area)
{
    QWidget *content = area->widget();
    if (!content)
        return;
    const QPoint top = content->mapFrom(area->viewport(), QPoint(0, 0));
    // The first widget below the viewport's top edge, past any spacing between rows.
    constexpr int kLookDownPx = 64;
    constexpr int kStepPx = 4;
    // Probes rows 4 px apart down to 64 px, at two x positions each (8 px in and mid-viewport),
    // and stops at the first child hit; with no hit m_widget stays null and restore does nothing.
    for (int dy = 0; dy < kLookDownPx && !m_widget; dy += kStepPx) {
        for (int x : {top.x() + 8, top.x() + area->viewport()->width() / 2}) {
            if (QWidget *hit = content->childAt(x, top.y() + dy)) {
                m_widget = hit;
                break;
            }
        }
    }
    // The row's top relative to the viewport, negative when the row starts above the edge.
    if (m_widget)
        m_y = m_widget->mapTo(area->viewport(), QPoint(0, 0)).y();
}

namespace {
constexpr char kOwnPlace[] = "ostrelKeepsItsOwnPlace";
} // namespace

void ScrollAnchor::keepsItsOwnPlace(QScrollArea *area)
{
    area->setProperty(kOwnPlace, true);
}

bool ScrollAnchor::withinOwnPlace(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(kOwnPlace).toBool())
            return true;
    }
    return false;
}

QList<ScrollAnchor> ScrollAnchor::ofScrolledAreas()
{
    QList<ScrollAnchor> anchors;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
            // An area still at value 0 needs no anchor, and one without a page has nothing to
            // find.
            if (area->isVisible() && area->widget() && area->verticalScrollBar()->value() > 0 &&
                !area->property(kOwnPlace).toBool())
                anchors.append(ScrollAnchor(area));
        }
    }
    return anchors;
}

void ScrollAnchor::restore() const
{
    // QPointer reads null once the area or widget is deleted; a widget moved out of the area is no
    // longer a valid reference.
    if (!m_area || !m_widget || !m_area->isAncestorOf(m_widget))
        return;
    // Example: noted at y 10, now at 40 after rows above grew by 30; the value goes up by 30 and
    // the row is back at 10.
    const int moved = m_widget->mapTo(m_area->viewport(), QPoint(0, 0)).y() - m_y;
    if (moved != 0)
        m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->value() + moved);
}

void layOutPending()
{
    // The second pass takes what the first posted: the scroll area fitting its page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

} // namespace ostrel
