/*
 * Tells whether the focused widget handles the arrow keys itself: a Qt text field, item view,
 * slider, combo box, menu or tab bar, or any widget inside a container that setUsesArrowKeys
 * marked with a dynamic property.
 */
#include "app/widget_tree/arrow_keys.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

namespace ostrel {

namespace {
constexpr char kProperty[] = "ostrelUsesArrowKeys";
} // namespace

void setUsesArrowKeys(QWidget *container)
{
    container->setProperty(kProperty, true);
}

bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

bool usesArrowKeys(const QWidget *focus)
{
    if (!focus)
        return false;
    if (isTextField(focus) || qobject_cast<const QAbstractItemView *>(focus) ||
        qobject_cast<const QAbstractSlider *>(focus) || qobject_cast<const QComboBox *>(focus) ||
        qobject_cast<const QMenu *>(focus) || qobject_cast<const QTabBar *>(focus))
        return true;
    // Walks from the focus up through its parents and stops at the window, so a mark set on the
    // window itself is never read; a null focus has already returned false.
    for (const QWidget *widget = focus; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (widget->property(kProperty).toBool())
            return true;
    }
    return false;
}

} // namespace ostrel
