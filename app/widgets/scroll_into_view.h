#pragma once

// Scrolls the scroll areas around a widget so that a part of it comes into view at a share of
// the visible area: with 0.15 the part's top edge stands 15% of the area's height below the
// area's top edge (and, in an area that scrolls sideways, its left edge 15% of the width from
// the left). Innermost area first; every offset stays within its area's range.

class QRect;
class QWidget;

namespace ostrel {

// `rect` is in `widget`'s coordinates.
void scrollIntoView(QWidget *widget, const QRect &rect, double alignment);

} // namespace ostrel
