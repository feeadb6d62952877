/*
 * Draws one colour choice of the create form as a circle inset by the focus margin inside a square
 * of `kSide` (48 + 2 × 4 = 56), adding a ring and a check mark when chosen. The owner marks the
 * choice through `setChosen`, which also sets the accessible description; theme changes repaint
 * it. Presses count only inside the circle, not in the margin.
 */
#include "app/screens/profile_selection/profile_swatch.h"

#include "app/theme/app_theme.h"
#include "app/theme/focus_ring.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/profile_avatar.h"

#include <QPainter>

namespace ostrel {

ProfileSwatch::ProfileSwatch(const QString &color, QWidget *parent) : KitButton(parent), m_color(color)
{
    // The key carries the colour string itself, one swatch per palette entry.
    setObjectName(QStringLiteral("profile-swatch-") + color);
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    // By Tab only: a click leaves the focus (and its ring) where it is.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(color);
    setToolTip(color);
    // Repaints on theme change because the ring and the focus ring take their colours from the
    // theme.
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
}

void ProfileSwatch::setChosen(bool chosen)
{
    // An unchanged state neither updates the description nor repaints.
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    setAccessibleDescription(chosen ? QStringLiteral("selected") : QString());
    update();
}

void ProfileSwatch::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(avatarDisplayColor(m_color));
    const QRectF circle(kFocusMargin, kFocusMargin, kDiameter, kDiameter);
    painter.drawEllipse(circle);
    if (m_chosen) {
        // A pen is stroked centred on its path, so the ring is inset by half its width (1.5) to
        // keep its full 3 inside the circle.
        const double half = kRingWidth / 2;
        painter.setPen(QPen(argbColor(theme.colors.onSurface), kRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(half, half, -half, -half));
        painter.setFont(materialIconFont(24));
        painter.setPen(Qt::white);
        // The word is drawn in the icon font, which renders it as the check glyph, centred on the
        // circle.
        painter.drawText(circle, Qt::AlignCenter, QStringLiteral("check"));
    }
    if (hasFocus())
        drawFocusRing(&painter, QRectF(rect()), kSide / 2.0, focusRingColor(theme));
}

bool ProfileSwatch::hitButton(const QPoint &pos) const
{
    // The circle, not the ring's margin around it.
    const QPointF offset = QPointF(pos) - QRectF(rect()).center();
    return offset.x() * offset.x() + offset.y() * offset.y() <= (kDiameter / 2.0) * (kDiameter / 2.0);
}

} // namespace ostrel
