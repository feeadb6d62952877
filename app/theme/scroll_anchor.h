#pragma once

// What the reader sees at the top of a scroll area, kept in place while the page's rows
// change size: a text-size step leaves the row that was at the top at the top, rather than
// moving the page by all that grew or shrank above it.

#include <QList>
#include <QPointer>
#include <QScrollArea>

class QWidget;

namespace ostrel {

class ScrollAnchor {
public:
    // Notes the widget at the top of the area's viewport and where it is.
    explicit ScrollAnchor(QScrollArea *area);

    // The areas shown in open windows that are scrolled away from their top, but for those
    // that keep their own place.
    static QList<ScrollAnchor> ofScrolledAreas();
    // The area holds its own place across a text-size step (a text that keeps the line being
    // read): no anchor is taken for it.
    static void keepsItsOwnPlace(QScrollArea *area);
    // The widget is such an area or inside one.
    static bool withinOwnPlace(const QWidget *widget);

    QScrollArea *area() const { return m_area; }
    // Scrolls the area so that the noted widget is where it was. Call once laid out.
    void restore() const;

private:
    QPointer<QScrollArea> m_area;
    QPointer<QWidget> m_widget;
    int m_y = 0;
};

// Lays out now what waits to be laid out: a page, then the scroll area that holds it.
void layOutPending();

} // namespace ostrel
