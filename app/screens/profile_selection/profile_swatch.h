#pragma once

// One colour of the create form: a circle 48 across; the chosen one is ringed 3 wide in the
// theme's text colour and carries a white check mark. The focus ring goes round the circle, in
// a margin of its own, where it stands on the page's surface whatever the colour.

#include "app/widgets/kit/kit_button.h"

namespace ostrel {

class ProfileSwatch : public KitButton {
    Q_OBJECT
public:
    static constexpr int kDiameter = 48;
    static constexpr double kRingWidth = 3;
    // Room around the circle for the focus ring and a gap inside it.
    static constexpr int kFocusMargin = 4;
    static constexpr int kSide = kDiameter + 2 * kFocusMargin;

    ProfileSwatch(const QString &color, QWidget *parent = nullptr);

    const QString &color() const { return m_color; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_color;
    bool m_chosen = false;
};

} // namespace ostrel
