#pragma once

// Work that waits for a widget to be on screen: `then` runs once, on a later turn of the event
// loop, after the widget or any widget inside it has been painted (so after the frame that
// shows it). Nothing runs when the widget goes first.
//
//   afterPainted(reader, [this] { buildWhatHidesBehindIt(); });
//
// The widget itself may never get a paint event of its own when opaque children cover all of
// it, so the whole application is watched until the first paint inside the widget.

#include <functional>

class QWidget;

namespace ostrel {

void afterPainted(QWidget *widget, std::function<void()> then);

} // namespace ostrel
