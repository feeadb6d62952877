#pragma once

// A list row that opens something: a click, Return, Enter or Space says activated(). It takes
// the focus by Tab and shows a ring then, and a veil while the mouse is over it. Buttons inside
// it keep their own clicks.

#include <QWidget>

class QKeyEvent;

namespace ostrel {

// Return, Enter or Space, pressed (not repeated): the keys that open a focused row.
bool isActivationKey(const QKeyEvent *event);

class TappableRow : public QWidget {
    Q_OBJECT
public:
    explicit TappableRow(QWidget *parent = nullptr);

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_pressed = false;
    bool m_ring = false;
};

} // namespace ostrel
