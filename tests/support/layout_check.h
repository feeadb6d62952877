#pragma once

// What a page shows at its size, checked on its widgets' geometry: nothing overlaps, nothing is
// cut. Each fault is one line naming the widgets by their keys (object names) and class.
//
// - Visible siblings placed by their parent's layout do not overlap. Widgets a page places by
//   hand (a bar floating over the text, an overlay, a strip half under a card) are meant to lie
//   over others and are left out of this rule.
// - A visible child lies inside its parent. The content of a scroll area may reach past the part
//   in view, as far as the area can scroll (what is inside it is checked again).
// - A visible part is not smaller than the least size it asks for (its minimum size hint, or for
//   wrapping text the height its width needs; for an icon button, its icon): a layout gives less
//   only when the space runs out, and then the text or control is cut. Containers are not asked:
//   what they lack, their parts lack.

#include <QList>
#include <QSize>
#include <QStringList>

#include <functional>

class QWidget;

namespace ostrel::test {

QStringList layoutFaults(const QWidget *root);

inline const QList<QSize> kLargeTextWindowSizes{{800, 600}, {1280, 800}};

// The window at the largest text size, in the light and the dark theme, at each size: a test
// failure for each layout fault and for a window that cannot take the size, and a screenshot of
// each look, named "<name>_<width>x<height>_<light|dark>", when OSTREL_SCREENSHOTS names a
// folder. `settle` runs after each change of look or size, before the check (to let the page
// finish what it does then). The window is left at the first size, light, at the default scale.
void expectWholeAtLargestText(QWidget *window, const QString &name, const std::function<void()> &settle = {},
                              const QList<QSize> &sizes = kLargeTextWindowSizes);

} // namespace ostrel::test
