/*
 * Paints one colour choice as a filled circle with a ring and, while it has focus, a dotted
 * outline around it; its object name and accessible name are taken from the colour value.
 */
#include "app/widgets/note/note_color_dot.h"

#include "app/theme/text_style.h"

#include <QPainter>

namespace ostrel {

NoteColorDot::NoteColorDot(qint64 colorValue, bool selected, QWidget *parent)
    : KitButton(parent), m_colorValue(colorValue), m_selected(selected)
{
    // The low 32 bits as 8 zero-padded hex digits: 0xFF1565C0 gives note-color-ff1565c0.
    setObjectName(QStringLiteral("note-color-%1").arg(colorValue & 0xFFFFFFFF, 8, 16, QChar(u'0')));
    setFixedSize(kCell, kCell);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setCheckable(false);
    setAccessibleName(argbColor(colorValue).name(QColor::HexRgb));
}

void NoteColorDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double ring = 2;
    // The pen is centred on the circle's edge, so the circle is inset by half the ring: in a 44
    // cell with diameter 32 it starts at 6 + 1 = 7 and is 30 across, its outer edge at the full
    // 32.
    const QRectF circle((kCell - kDiameter) / 2.0 + ring / 2, (kCell - kDiameter) / 2.0 + ring / 2,
                        kDiameter - ring, kDiameter - ring);
    painter.setPen(QPen(argbColor(m_selected ? kSelectedRing : kRing), ring));
    painter.setBrush(argbColor(m_colorValue));
    painter.drawEllipse(circle);
    if (hasFocus()) {
        // Dotted outline 4 outside the circle; with TabFocus the dot takes focus from Tab.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(-4, -4, 4, 4));
    }
}

} // namespace ostrel
