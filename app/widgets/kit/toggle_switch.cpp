/*
 * Paints the switch's track, thumb and focus ring. paintSwitch is static and takes its state as
 * arguments, with colours from the theme of the given widget, so rows can draw a switch they do
 * not hold. The widget repaints on theme changes and centres the 52×32 track in its area.
 */
#include "app/widgets/kit/toggle_switch.h"

#include "app/theme/theme_applier.h"

#include <QPainter>
#include <QPainterPath>

namespace ostrel {

namespace {

constexpr int kTapHeight = 44;

// Scales the existing alpha: a colour already at 50% ends at 19% with opacity 0.38.
QColor withOpacity(qint64 argb, double opacity)
{
    QColor color = argbColor(argb);
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

ToggleSwitch::ToggleSwitch(QWidget *parent) : KitButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
}

QSize ToggleSwitch::sizeHint() const
{
    // 60 wide and 44 high: the track plus 4 each side, with a taller tap area.
    return {kTrackWidth + 8, kTapHeight};
}

void ToggleSwitch::paintSwitch(QPainter &painter, const QRectF &track, bool on, bool enabled, bool focused,
                               const QWidget *themed)
{
    const ColorSchemeData &c = themeOf(themed).colors;
    // A disabled switch draws everything except the focus ring at 38%.
    const double opacity = enabled ? 1.0 : 0.38;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = track.height() / 2;
    if (focused) {
        painter.setPen(QPen(withOpacity(c.primary, 1.0), 2));
        painter.setBrush(Qt::NoBrush);
        // The ring sits 3 pixels outside the track, with radii grown to match.
        painter.drawRoundedRect(track.adjusted(-3, -3, 3, 3), radius + 3, radius + 3);
    }
    if (on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(c.primary, opacity));
    } else {
        // The muted text colour, not the divider outline: the off state must read at a glance.
        painter.setPen(QPen(withOpacity(c.onSurfaceVariant, opacity), 2));
        painter.setBrush(withOpacity(c.surfaceContainerHighest, opacity));
    }
    // Off, the track is inset by a pixel so the 2-pixel outline stays inside it.
    const QRectF inner = on ? track : track.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);

    // The thumb grows when on, as the usual switch does.
    const double thumb = on ? 24 : 16;
    // The thumb is centred one radius in from an end: in a 60-wide widget the track spans 4 to 56
    // with radius 16, so the thumb sits at x 20 off and 40 on.
    const double centreX = on ? track.right() - radius : track.left() + radius;
    const QRectF thumbRect(centreX - thumb / 2, track.center().y() - thumb / 2, thumb, thumb);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? withOpacity(c.onPrimary, opacity) : withOpacity(c.onSurfaceVariant, opacity));
    painter.drawEllipse(thumbRect);
    painter.restore();
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A 60×44 widget puts the track at (4, 6).
    const QRectF track((width() - kTrackWidth) / 2.0, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    paintSwitch(painter, track, isChecked(), isEnabled(), hasFocus(), this);
}

} // namespace ostrel
