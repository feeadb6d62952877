#pragma once

// The colour button of the note format bar: a circle 24 across ringed 2 wide in the theme's
// outline colour, filled with the typing colour as stored, or empty with a small palette
// icon when there is none. It opens the colour sheet; it is never shown selected.

#include "app/widgets/kit/kit_button.h"

#include <optional>

namespace ostrel {

class NoteStyleButton : public KitButton {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 44;
    static constexpr int kDiameter = 24;
    static constexpr int kIconSize = 14;

    explicit NoteStyleButton(QWidget *parent = nullptr);

    std::optional<qint64> colorValue() const { return m_colorValue; }
    void setColorValue(std::optional<qint64> colorValue);

    QSize sizeHint() const override { return QSize(kCellWidth, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<qint64> m_colorValue;
};

} // namespace ostrel
