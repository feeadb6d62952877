#pragma once

// The app bar's translation button ("translation-accordion"): the open translations' labels
// ("translation-current", for example "HLV +BSB +WEB", cut with an ellipsis) and an arrow,
// on a rounded area: the primary colour while the panel is open, the secondary container
// while it is closed. At most 150 wide; its text is not scaled by the user's text size.

#include "app/screens/reader/translation_list.h"
#include "app/widgets/kit/kit_button.h"

namespace ostrel {

class ElidedLabel;

class TranslationButton : public KitButton {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 150;

    explicit TranslationButton(QWidget *parent = nullptr);

    void setTranslations(const QStringList &open, const TranslationLabel &label = chipLabel);
    void setPanelOpen(bool open);
    bool panelOpen() const { return m_panelOpen; }
    ElidedLabel *label() const { return m_label; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void recolor();

    ElidedLabel *m_label;
    bool m_panelOpen = false;
};

} // namespace ostrel
