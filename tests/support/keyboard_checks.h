#pragma once

// What a keyboard user meets, checked the way they meet it: the Tab order as Tab presses walk
// it, the buttons a Return would not press, and whether a focused control shows a ring that
// stands out from what it is drawn on.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace ostrel::test {

// Presses Tab (Shift+Tab when not `forward`) on the focused widget `presses` times and
// returns each widget the focus lands on, in order.
QList<QWidget *> walkTab(int presses, bool forward = true);
// The keys (objectName, or the class name when there is none) of the walked widgets.
QStringList keysOf(const QList<QWidget *> &widgets);

// The keys of the shown, enabled buttons under `root` that take the focus and yet leave a
// Return press to their parent, space-separated. Their signals are blocked while the key goes
// in, and the key goes no further than them, so nothing runs.
std::string buttonsDeafToReturn(QWidget *root);

// A control as the window shows it, its own area only.
QImage lookOf(QWidget *control);

struct RingCheck {
    bool drawn = false; // one colour came in along all four sides
    QColor color;       // the ring's colour
    QColor under;       // what those pixels showed while the control had no focus
    double contrast = 0;
    QString why; // when not drawn
};

// Compares a control's look without and with the focus (same size): the pixels that change
// to one colour must run along all four sides of it.
RingCheck findRing(const QImage &rest, const QImage &focused);

} // namespace ostrel::test
