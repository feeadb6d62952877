#pragma once

// A list row with a title, an optional subtitle under it and a switch at its end. The whole
// row is the checkable button: a click anywhere or Space toggles it and emits clicked(bool)
// and toggled(bool). It takes the focus by Tab and by click, and shows it.
//
//   auto *row = new SwitchRow(copy.enabled(), copy.enabledHelp(), this);
//   row->setObjectName(QStringLiteral("verse-enabled"));
//   connect(row, &SwitchRow::clicked, this, [this](bool on) { session->setEnabled(on); });

#include "app/widgets/kit/kit_button.h"

class QLabel;

namespace ostrel {

class SwitchRow : public KitButton {
    Q_OBJECT
public:
    explicit SwitchRow(const QString &title, const QString &subtitle = {}, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    // Space before the texts and after the switch (16 unless set): 0 lines the row up with
    // fields above and below it.
    void setHorizontalPadding(int pixels);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    int m_padding = 16;
};

} // namespace ostrel
