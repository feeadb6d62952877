#pragma once

// Text that wraps onto at most a given number of lines, the last one cut with an ellipsis
// when the rest does not fit. Long words (an e-mail address) break anywhere. Its font and
// colour are the widget's own (setFont, the palette's window-text colour, or a text-style
// role).

#include <QString>
#include <QWidget>

namespace ostrel {

class ClampedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ClampedLabel(int maxLines, const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The lines as shown at the current width, the last one cut when the text does not fit.
    QStringList shownLines() const;
    QStringList shownLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int m_maxLines;
    QString m_text;
};

} // namespace ostrel
