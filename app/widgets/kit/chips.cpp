#include "app/widgets/kit/chips.h"

#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"

namespace ostrel {

Chip::Chip(const QString &label, const QString &key, QWidget *parent) : KitButtonBase<QPushButton>(label, parent)
{
    setObjectName(key);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setThemeRole(this, ThemeRole::chip);
}

bool Chip::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void ChoiceChip::nextCheckState()
{
    // A press never unselects a choice. An exclusive group calls this on the chip it
    // unselects for another, and a group keeps a press on the chosen chip from coming here.
    if (isChecked() && !group())
        return;
    QPushButton::nextCheckState();
}

FilterChip::FilterChip(const QString &label, const QString &key, QWidget *parent) : Chip(label, key, parent)
{
    setIconSize(QSize(18, 18));
    connect(this, &QPushButton::toggled, this, &FilterChip::updateCheckMark);
}

void FilterChip::updateCheckMark(bool selected)
{
    // The check takes the selected text colour of the theme (the palette's highlight).
    setIcon(selected ? materialIcon(QStringLiteral("check"), QPalette::Highlight) : QIcon());
}

} // namespace ostrel
