#pragma once

// Text on one line, cut with an ellipsis when it does not fit. Its font and colour are the
// widget's own (setFont, the palette's window-text colour, or a text-style role).

#include <QString>
#include <QWidget>

namespace ostrel {

class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Whether the whole text does not fit and shows cut.
    bool isElided() const;
    // Left and vertically centred unless set otherwise.
    void setAlignment(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace ostrel
