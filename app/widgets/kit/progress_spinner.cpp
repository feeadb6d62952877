#include "app/widgets/kit/progress_spinner.h"

#include "app/theme/theme_applier.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace ostrel {

namespace {
constexpr int kFrameMs = 16;
constexpr double kTurnMs = 1400;
} // namespace

ProgressSpinner::ProgressSpinner(int diameter, double stroke, QWidget *parent)
    : QWidget(parent), m_diameter(diameter), m_stroke(stroke), m_timer(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer->setInterval(kFrameMs);
    // Nothing is drawn during the delay, so nothing is repainted either: a quick load (the
    // next chapter) pays for no frames of an empty spinner.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (isSpinning())
            update();
    });
}

bool ProgressSpinner::isSpinning() const
{
    return isVisible() && m_shown.isValid() && m_shown.elapsed() >= m_delay.count();
}

QSize ProgressSpinner::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_shown.start();
    m_timer->start();
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
    m_shown.invalidate();
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    if (!isSpinning())
        return;
    const double t = double(m_shown.elapsed() - m_delay.count());
    // The arc turns steadily and breathes between a short and a long sweep.
    const double turn = std::fmod(t / kTurnMs, 1.0) * 360.0;
    const double sweep = 40 + 230 * (0.5 - 0.5 * std::cos(t / kTurnMs * 2 * M_PI / 1.5));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(argbColor(themeOf(this).colors.primary), m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const double side = std::min(width(), height()) - m_stroke;
    const QRectF arc((width() - side) / 2, (height() - side) / 2, side, side);
    painter.drawArc(arc, int((90 - turn) * 16), int(-sweep * 16));
}

} // namespace ostrel
