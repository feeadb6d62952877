/*
 * Draws a bar as two rounded rectangles of the full widget size. The first is the track, in the
 * primary colour at 16% opacity; the second is the fill, in full primary, clipped to value ×
 * width. The filled part thus keeps the rounded left end and ends square until it is full.
 */
#include "app/screens/reading_chart/chart_progress_bar.h"

#include "app/theme/text_style.h"
#include "app/theme/theme_applier.h"

#include <QPainter>

namespace ostrel {

ChartProgressBar::ChartProgressBar(int thickness, double radius, QWidget *parent)
    : QWidget(parent), m_thickness(thickness), m_radius(radius)
{
    setFixedHeight(thickness);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChartProgressBar::setValue(double share)
{
    // Out-of-range shares are clamped. An unchanged value skips the repaint.
    const double value = qBound(0.0, share, 1.0);
    if (value == m_value)
        return;
    m_value = value;
    update();
}

QSize ChartProgressBar::sizeHint() const
{
    return {100, m_thickness};
}

void ChartProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor primary = argbColor(themeOf(this).colors.primary);
    QColor track = primary;
    track.setAlphaF(0.16f);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    if (m_value <= 0)
        return;
    painter.setBrush(primary);
    // Example: width 200 and value 0.3 clip the fill to the first 60 px.
    painter.setClipRect(QRectF(0, 0, width() * m_value, height()));
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

} // namespace ostrel
