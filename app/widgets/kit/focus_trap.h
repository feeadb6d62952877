#pragma once

// Tab and Shift+Tab that stay inside a modal part of the window (a sheet, a dialog, the side
// menu): the focus moves to the next or previous widget of the focus chain that lies inside
// `container`, is shown and enabled, and takes the focus by Tab. The keys never leave it.
//
//   bool focusNextPrevChild(bool next) override { return moveFocusWithin(this, next); }

class QWidget;

namespace ostrel {

// Always true: the request is taken even when nothing inside can take the focus.
bool moveFocusWithin(QWidget *container, bool next);

} // namespace ostrel
