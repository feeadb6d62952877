#pragma once

// Tab in the order the layouts place the widgets, top to bottom and start to end. Qt puts a
// widget made later (a rebuilt part of a page) at the end of the window's focus chain, so
// after a rebuild Tab would jump past it and visit it last.
//
//   rebuildGuide();
//   orderTabStops(this);

class QWidget;

namespace ostrel {

// Chains the tab stops under `root` in layout order: depth first through its layouts and
// scroll areas; a tab stop's own insides (a combo box's, say) are left as they are.
void orderTabStops(QWidget *root);

} // namespace ostrel
