/*
 * Paints one line of text, cut with a trailing ellipsis when its fractional width exceeds the
 * contents width by more than half a pixel. The size hint asks for the full text width; the
 * minimum hint asks only for an ellipsis. New text or a new font updates the geometry.
 */
#include "app/widgets/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace ostrel {

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(text);
}

void ElidedLabel::setText(const QString &text)
{
    // Unchanged text returns early, with no relayout or repaint.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

namespace {

// The text's width to the fraction: whole-pixel widths can be a fraction short of it, and the
// text would then show cut in the very width it asked for.
double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

bool ElidedLabel::isElided() const
{
    // The half-pixel tolerance means a 100.3-wide text in 100 pixels is drawn whole, while a
    // 100.6-wide text is elided.
    return textWidth(font(), m_text) > contentsRect().width() + 0.5;
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = contentsMargins();
    // Rounding up means the hinted width covers the fractional width; 99.2 asks for 100, which
    // isElided then accepts.
    return QSize(int(std::ceil(textWidth(font(), m_text))) + margins.left() + margins.right(),
                 metrics.height() + margins.top() + margins.bottom());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QMargins margins = contentsMargins();
    // The minimum width allows just an ellipsis plus margins, so a layout may shrink the label
    // that far.
    return QSize(metrics.horizontalAdvance(QStringLiteral("\u2026")) + margins.left() + margins.right(),
                 metrics.height() + margins.top() + margins.bottom());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(QPalette::WindowText));
    const QString shown = isElided() ? fontMetrics().elidedText(m_text, Qt::ElideRight, area.width()) : m_text;
    painter.drawText(area, m_alignment, shown);
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A font change alters both size hints, so the layout is asked to query them again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

} // namespace ostrel
