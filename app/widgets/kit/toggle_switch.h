#pragma once

// An on/off switch in the theme's look: a rounded track with a thumb that sits at the end
// when on. A checkable button: a click or Space toggles it and emits clicked(bool) and
// toggled(bool); it takes the focus by Tab and shows a ring while focused.
//
//   auto *force = new ToggleSwitch(this);
//   force->setObjectName(QStringLiteral("force-windows"));
//   connect(force, &ToggleSwitch::toggled, this, [](bool on) { ... });

#include "app/widgets/kit/kit_button.h"

namespace ostrel {

class ToggleSwitch : public KitButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    static constexpr int kTrackWidth = 52;
    static constexpr int kTrackHeight = 32;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paints a switch in the rectangle (also for rows that show one they do not hold).
    static void paintSwitch(QPainter &painter, const QRectF &track, bool on, bool enabled, bool focused,
                            const QWidget *themed);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ostrel
