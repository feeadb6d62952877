#pragma once

// One colour choice of the note colour sheet: a circle 32 across in its colour as stored,
// ringed 2 wide in blue when it is the selected colour and in white otherwise, in a 44 x 44
// cell. Clicking it emits clicked().

#include "app/widgets/kit/kit_button.h"

namespace ostrel {

class NoteColorDot : public KitButton {
    Q_OBJECT
public:
    static constexpr int kCell = 44;
    static constexpr int kDiameter = 32;
    static constexpr qint64 kSelectedRing = 0xFF1F6FB2;
    static constexpr qint64 kRing = 0xFFFFFFFF;

    NoteColorDot(qint64 colorValue, bool selected, QWidget *parent = nullptr);

    qint64 colorValue() const { return m_colorValue; }
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override { return QSize(kCell, kCell); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_colorValue;
    bool m_selected;
};

} // namespace ostrel
