#include "app/theme/theme_roles.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace ostrel {

namespace {
void setStyledProperty(QWidget *widget, const char *name, const char *value)
{
    if (!widget)
        return;
    widget->setProperty(name, QString::fromLatin1(value));
    // A property selector is matched at polish time: polish again for a role set later.
    if (widget->style()) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    widget->update();
}
} // namespace

void setThemeRole(QWidget *widget, const char *role)
{
    if (widget)
        widget->setAttribute(Qt::WA_StyledBackground, true);
    setStyledProperty(widget, "ostrelRole", role);
}

void setTextStyleRole(QWidget *widget, const char *style)
{
    setStyledProperty(widget, "textStyle", style);
}

} // namespace ostrel
