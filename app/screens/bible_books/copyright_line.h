#pragma once

// The current translation's copyright under the Bible books page's lists: centred, size 11,
// line height 1.3, in the theme's faint text colour; it wraps. text() is the plain copyright text.

#include <QLabel>

namespace ostrel {

class CopyrightLine : public QLabel {
    Q_OBJECT
public:
    static constexpr double kSize = 11;
    static constexpr double kLineHeight = 1.3;

    explicit CopyrightLine(QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The lines of the text at the width, and the height they take.
    QStringList lines(int width) const;
    double lineHeight() const;
};

} // namespace ostrel
