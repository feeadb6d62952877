#pragma once

// A flat progress bar of the reading chart: the share done in the theme's primary colour over
// a pale track, with rounded ends.

#include <QWidget>

namespace ostrel {

class ChartProgressBar : public QWidget {
    Q_OBJECT
public:
    ChartProgressBar(int thickness, double radius, QWidget *parent = nullptr);

    // Between 0 and 1.
    void setValue(double share);
    double value() const { return m_value; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_thickness;
    double m_radius;
    double m_value = 0;
};

} // namespace ostrel
