/*
 * Paints a round colour button: a halo on hover or press, then a circle ringed in the outline
 * colour, filled with the stored colour or left empty with a palette icon, then a dotted ring when
 * it has focus. setColorValue repaints only on a real change, and a theme change repaints too,
 * since every colour but the stored one comes from the theme.
 */
#include "app/widgets/note/note_style_button.h"

#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"

#include <QPainter>

namespace ostrel {

NoteStyleButton::NoteStyleButton(QWidget *parent) : KitButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedWidth(kCellWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
}

void NoteStyleButton::setColorValue(std::optional<qint64> colorValue)
{
    if (colorValue == m_colorValue)
        return;
    m_colorValue = colorValue;
    update();
}

void NoteStyleButton::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double ring = 2;
    const QPointF centre = QRectF(rect()).center();
    // Radius 11 for diameter 24 less the 2-wide ring; the pen is centred on the path, so the outer
    // edge stays 24 across.
    const double radius = (kDiameter - ring) / 2;
    if (isDown() || underMouse()) {
        painter.setPen(Qt::NoPen);
        // Keeps the on-surface colour's RGB and replaces its alpha, 0x1F when pressed and 0x14 on
        // hover; the halo is 40 across, wider than the circle.
        painter.setBrush(argbColor((theme.colors.onSurface & 0xFFFFFF) | (isDown() ? 0x1F000000 : 0x14000000)));
        painter.drawEllipse(centre, 20, 20);
    }
    painter.setPen(QPen(argbColor(theme.colors.outline), ring));
    painter.setBrush(m_colorValue ? QBrush(argbColor(*m_colorValue)) : QBrush(Qt::NoBrush));
    painter.drawEllipse(centre, radius, radius);
    if (!m_colorValue) {
        const QRect iconRect(int(centre.x() - kIconSize / 2.0), int(centre.y() - kIconSize / 2.0), kIconSize,
                             kIconSize);
        materialIcon(QStringLiteral("palette"), argbColor(theme.colors.onSurfaceVariant)).paint(&painter, iconRect);
    }
    if (hasFocus()) {
        // Focus is shown as a dotted ring 4 outside the circle's radius.
        painter.setPen(QPen(argbColor(theme.colors.primary), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius + 4, radius + 4);
    }
}

} // namespace ostrel
