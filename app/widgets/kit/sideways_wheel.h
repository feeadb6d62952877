#pragma once

class QScrollArea;

namespace ostrel {

// Lets a vertical wheel move a row that scrolls sideways, so that its far end can be reached
// without a trackpad. The filter lives as long as the area.
void scrollSidewaysByWheel(QScrollArea *area);

} // namespace ostrel
