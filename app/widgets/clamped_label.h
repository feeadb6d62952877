#pragma once

// Text wrapped over at most a given number of lines, the last one cut with an ellipsis when
// the text goes on. Line breaks in the text start new lines. Its font and colour are the
// widget's own (setFont, the palette's window-text colour, or a text-style role). It gives its
// height for a width, so a list measures it without laying it out.

#include <QList>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <memory>

namespace ostrel {

class ClampedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ClampedLabel(int maxLines, QWidget *parent = nullptr);
    ~ClampedLabel() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    int maxLines() const { return m_maxLines; }

    // The lines as shown at the widget's width, the last one with its ellipsis when cut.
    QStringList shownLines() const;
    bool isClamped() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Lines {
        int width = -1;
        QStringList texts;
        bool clamped = false;
    };
    const Lines &linesFor(int width) const;

    QString m_text;
    int m_maxLines;
    mutable Lines m_lines;
};

} // namespace ostrel
