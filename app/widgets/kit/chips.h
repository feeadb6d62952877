#pragma once

// Compact chips (32 high to the eye, in a 44 px tap target), checkable push buttons in the
// theme's chip look.
// - ChoiceChip: one choice among several. Pressing it selects it; pressing it again keeps it
//   selected. Put a set in an exclusive QButtonGroup, or set the state from your model.
// - FilterChip: an on/off filter. Pressing it toggles it; a selected one shows a check mark.
// Both emit clicked() on every press and toggled(bool) when their state changes, and take
// their key as objectName. They do not take the focus on a click (so the reader keeps its
// keys), only by Tab; Return, Enter and Space press a focused chip.

#include "app/widgets/kit/kit_button.h"

namespace ostrel {

class Chip : public KitButtonBase<QPushButton> {
    Q_OBJECT
public:
    Chip(const QString &label, const QString &key, QWidget *parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected) { setChecked(selected); }

protected:
    // The whole tap target, the margin around the drawn chip included.
    bool hitButton(const QPoint &pos) const override;
};

class ChoiceChip : public Chip {
    Q_OBJECT
public:
    using Chip::Chip;

protected:
    void nextCheckState() override;
};

class FilterChip : public Chip {
    Q_OBJECT
public:
    FilterChip(const QString &label, const QString &key, QWidget *parent = nullptr);

private:
    void updateCheckMark(bool selected);
};

} // namespace ostrel
