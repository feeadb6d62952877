#pragma once

// Back requests: Esc, Alt+Left, the Back key and the mouse's back button ask the nearest
// sheet, dialog or page stack to go back. A page or an overlay's content may refuse with a
// back guard; the guard runs on every back request that reaches it and may act on it (a
// sheet can turn back a step of its own instead of closing).
// Programmatic closing (PageStack::pop, closeOverlay) does not ask the guard.

#include <functional>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace ostrel {

// Answers whether the page may go away now.
using BackGuard = std::function<bool()>;

// Sets the widget's guard; an empty function removes it.
void setBackGuard(QWidget *page, BackGuard guard);
// Runs the widget's guard: true when it lets the page go or it has none.
bool backAllowed(QWidget *page);

bool isBackRequest(const QKeyEvent *event);
bool isBackRequest(const QMouseEvent *event);

// A page that Esc never takes away (the reader, where Esc lets go of a selection, a menu or
// a search): Esc reaching it, or reaching its stack while it is on top, goes no further.
// Alt+Left, the Back key and the mouse's back button still close it.
void setKeptOnEscape(QWidget *page);
// Whether `event` is Esc and `page` is kept on Esc.
bool keptOnEscape(const QKeyEvent *event, const QWidget *page);

} // namespace ostrel
