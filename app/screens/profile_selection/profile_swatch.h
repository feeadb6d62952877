#pragma once

// One colour of the create form: a circle 48 across; the chosen one is ringed 3 wide in the
// theme's text colour and carries a white check mark.

#include <QAbstractButton>

namespace ostrel {

class ProfileSwatch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kDiameter = 48;
    static constexpr double kRingWidth = 3;

    ProfileSwatch(const QString &color, QWidget *parent = nullptr);

    const QString &color() const { return m_color; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);

    QSize sizeHint() const override { return {kDiameter, kDiameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_color;
    bool m_chosen = false;
};

} // namespace ostrel
