#pragma once

// The narrow strip on the chapter step's left edge that leads back to the books
// ("panel-book-strip"): the book list's icon near its top and the label read from bottom to
// top, centred below it. A click anywhere on it counts. Its right 12 pixels lie under the
// chapter card, so its content keeps to the rest. Not a back arrow: in the reader the strip
// stands under the app bar's back button and beside the side-panel toggle, which lead
// elsewhere.

#include "app/widgets/kit/kit_button.h"

namespace ostrel {

class BookStrip : public KitButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 44;
    static constexpr int kCovered = 12;
    // The icon of the way to the book list (a Material icon's name).
    static inline const QString kIcon = QStringLiteral("format_list_bulleted");

    explicit BookStrip(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
};

} // namespace ostrel
