#pragma once

// One row of the picker's lists: 48 high, its text on one line with an ellipsis, in the list's
// font (15 at the text scale). A marked row is bold on the primary-container colour.

#include "app/widgets/kit/kit_button.h"

namespace ostrel {

class PickerRow : public KitButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    PickerRow(const QString &key, const QString &text, QWidget *parent = nullptr);

    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

    QSize sizeHint() const override { return {0, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_marked = false;
};

// The text style of the rows: size 15, weight 400, on-surface; set on a list, its rows inherit it.
void followPickerRowStyle(QWidget *list);

} // namespace ostrel
