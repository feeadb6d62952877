/*
 * A vertical mouse wheel over the area's viewport scrolls it horizontally. An event filter
 * installed on the viewport turns each wheel event into a horizontal scroll-bar step and consumes
 * the event, so the area never scrolls vertically from the wheel.
 */
#include "app/widgets/kit/sideways_wheel.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace ostrel {

namespace {

class SidewaysWheel : public QObject {
public:
    explicit SidewaysWheel(QScrollArea *area) : QObject(area), m_area(area) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        // The horizontal delta is used when present, so a sideways trackpad swipe keeps its own
        // direction. Otherwise the vertical delta moves the bar.
        const int delta = wheel->angleDelta().x() != 0 ? wheel->angleDelta().x() : wheel->angleDelta().y();
        QScrollBar *bar = m_area->horizontalScrollBar();
        // One standard notch of 120 moves the bar by 30. A downward, negative delta scrolls
        // towards the end.
        bar->setValue(bar->value() - delta / 4);
        // Every wheel event is consumed, so the area's own vertical scrolling never runs.
        return true;
    }

private:
    QScrollArea *m_area;
};

} // namespace

void scrollSidewaysByWheel(QScrollArea *area)
{
    area->viewport()->installEventFilter(new SidewaysWheel(area));
}

} // namespace ostrel
