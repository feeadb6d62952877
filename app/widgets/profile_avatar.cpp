/*
 * Paints a filled circle in a profile's colour with its initial centred in white, sized from a
 * fixed radius and repainted when the text scale changes. setProfile derives the initial and
 * colour with the avatar_look helpers and repaints only when either differs.
 */
#include "app/widgets/profile_avatar.h"

#include "app/theme/text_scale_scope.h"

#include <QPainter>

#include <cmath>

namespace ostrel {

ProfileAvatar::ProfileAvatar(double radius, double letterSize, QWidget *parent)
    : QWidget(parent), m_radius(radius), m_letterSize(letterSize), m_color(avatarDisplayColor(std::nullopt))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size is fixed from the radius; for example, radius 20.5 gives a side of ceil(41) = 41
    // pixels.
    setFixedSize(sizeHint());
    TextScaleScope::depend(this, [this](const TextScale &) { update(); });
}

void ProfileAvatar::setProfile(const QString &name, const std::optional<QString> &colorText)
{
    const QString initial = avatarInitial(name);
    const QColor color = avatarDisplayColor(colorText);
    if (initial == m_initial && color == m_color)
        return;
    m_initial = initial;
    m_color = color;
    setAccessibleName(m_initial);
    update();
}

QSize ProfileAvatar::sizeHint() const
{
    const int side = int(std::ceil(2 * m_radius));
    return {side, side};
}

void ProfileAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    const QRectF circle(0, 0, 2 * m_radius, 2 * m_radius);
    painter.drawEllipse(circle);

    QFont font = this->font();
    font.setWeight(QFont::DemiBold);
    // Converts logical pixels to points at 72 per 96; for example, a 24 px letter at text scale 1
    // becomes 18 pt.
    font.setPointSizeF(m_letterSize * textScaleOf(this) * 72 / 96);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, m_initial);
}

} // namespace ostrel
