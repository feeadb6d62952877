#pragma once

// A circular progress indicator: an arc turning in the theme's primary colour. It turns only
// while shown. With `delay`, it stays blank that long after it is shown, so a load that ends
// at once never flashes it.

#include <QElapsedTimer>
#include <QWidget>

#include <chrono>

class QTimer;

namespace ostrel {

class ProgressSpinner : public QWidget {
    Q_OBJECT
public:
    explicit ProgressSpinner(int diameter = 36, double stroke = 3.5, QWidget *parent = nullptr);

    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    // Whether the arc is drawn now (shown, and the delay is over).
    bool isSpinning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    double m_stroke;
    std::chrono::milliseconds m_delay{0};
    QElapsedTimer m_shown;
    QTimer *m_timer;
};

} // namespace ostrel
