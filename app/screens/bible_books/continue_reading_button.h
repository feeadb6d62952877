#pragma once

// The Bible books page's continue-reading banner ("continue-reading"): a filled button across
// the full width with an open-book icon, "Continue reading" and below it, on one line cut with
// an ellipsis, the chapter to go back to.

#include "app/widgets/kit/kit_button.h"

namespace ostrel {

class ContinueReadingButton : public KitButton {
    Q_OBJECT
public:
    explicit ContinueReadingButton(QWidget *parent = nullptr);

    // The chapter line ("John 3").
    const QString &chapterText() const { return m_chapter; }
    void setTexts(const QString &label, const QString &chapter);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_chapter;
};

} // namespace ostrel
