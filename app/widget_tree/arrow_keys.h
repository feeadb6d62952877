#pragma once

// Which controls use the arrow keys themselves: text fields, lists and item views, spin boxes,
// sliders, combo boxes, and any container marked so (a grid or list that moves its focus with
// the arrows). A page that gives the arrows a meaning of its own (the reader turns chapters)
// leaves them to these.

class QWidget;

namespace ostrel {

// Marks a container whose children move the focus among themselves with the arrow keys.
void setUsesArrowKeys(QWidget *container);

// Whether the focus widget, or a container around it, uses the arrow keys.
bool usesArrowKeys(const QWidget *focus);

// Whether the widget takes typed text (a line edit, a text editor, a spin box).
bool isTextField(const QWidget *widget);

} // namespace ostrel
