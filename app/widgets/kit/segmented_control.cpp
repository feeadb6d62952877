/*
 * Makes a row of checkable segment buttons act as one choice control drawn as a single pill. Each
 * SegmentButton paints its own slice of the control's rounded outline by mapping the parent's rect
 * into its own coordinates and clipping it to its own rect, plus a divider on its left unless it
 * is the first. Segments never toggle themselves: clicks and Left/Right keys go through
 * SegmentedControl::select. select checks only the given segment and emits chosen when the user
 * picks a value different from the previous one. The first segment added starts selected.
 */
#include "app/widgets/kit/segmented_control.h"

#include "app/theme/app_theme.h"
#include "app/theme/theme_applier.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace ostrel {

namespace {

// Segment height, horizontal text padding and the pill's corner radius, in pixels.
constexpr int kHeight = 40;
constexpr int kPadding = 12;
constexpr double kRadius = 20;

// The control's pill outline, in the segment's coordinates: each segment draws its share.
QPainterPath pillIn(const QWidget *segment, double inset)
{
    // The segment's parent widget must be the control, since the pill is the parent's rect.
    const QWidget *control = segment->parentWidget();
    // The half-pixel inset puts a 1-pixel pen on pixel centres, and the translation maps the
    // control's rect into the segment's coordinates: for a segment at x = 120, the control's left
    // edge lands at -119.5.
    const QRectF whole = QRectF(control->rect()).adjusted(0.5 + inset, 0.5 + inset, -0.5 - inset, -0.5 - inset)
                             .translated(-segment->pos());
    QPainterPath path;
    // The radius is capped at half the height: a 40-tall control gives a 39-tall rect and a radius
    // of 19.5, so the ends are fully round.
    const double radius = std::min(kRadius, whole.height() / 2);
    path.addRoundedRect(whole, radius, radius);
    return path;
}

} // namespace

SegmentButton::SegmentButton(const QString &value, const QString &text, QWidget *parent)
    : KitButton(parent), m_value(value)
{
    setText(text);
    setCheckable(true);
    // Tab focus only: a click does not focus the segment.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

QSize SegmentButton::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 2 * kPadding, kHeight};
}

QSize SegmentButton::minimumSizeHint() const
{
    // A long label may shrink to 48 pixels and be elided; a shorter one keeps its natural width.
    return {std::min(sizeHint().width(), 48), kHeight};
}

void SegmentButton::nextCheckState()
{
    // The control decides: a press selects, pressing the selected segment keeps it.
}

void SegmentButton::keyPressEvent(QKeyEvent *event)
{
    // Left and Right belong to the control, which moves the selection.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        event->ignore();
        return;
    }
    KitButton::keyPressEvent(event);
}

void SegmentButton::paintEvent(QPaintEvent *)
{
    const ColorSchemeData &colors = themeOf(this).colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    const QPainterPath pill = pillIn(this, 0);
    QPainterPath own;
    own.addRect(QRectF(rect()));
    // The fill is the pill clipped to this segment, so only the end segments get rounded corners.
    const QPainterPath shape = pill.intersected(own);

    if (isChecked())
        painter.fillPath(shape, argbColor(colors.secondaryContainer));
    if (isDown() || underMouse()) {
        QColor shade = argbColor(colors.onSurface);
        shade.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillPath(shape, shade);
    }
    painter.setPen(QPen(argbColor(colors.outline), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pill);
    // Each segment after the first draws the divider on its left edge, shared with the segment
    // before it.
    if (!isFirst)
        painter.drawLine(QPointF(0.5, 0), QPointF(0.5, height()));
    if (hasFocus()) {
        painter.setPen(QPen(argbColor(colors.primary), 2));
        QPainterPath inner;
        inner.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 6, 6);
        // The focus ring is a rounded rect inset by 3, clipped to the pill inset by 2, so on the
        // end segments it follows the outer curve.
        painter.drawPath(inner.intersected(pillIn(this, 2)));
    }

    painter.setPen(argbColor(isChecked() ? colors.onSecondaryContainer : colors.onSurface));
    painter.setFont(font());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width() - 2 * kPadding);
    painter.drawText(rect(), Qt::AlignCenter, shown);
}

SegmentedControl::SegmentedControl(const QString &key, QWidget *parent) : QWidget(parent)
{
    setObjectName(key);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

SegmentButton *SegmentedControl::addSegment(const QString &value, const QString &text)
{
    auto *segment = new SegmentButton(value, text, this);
    // The name is the control's key, a dash and the value.
    segment->setObjectName(objectName() + QLatin1Char('-') + value);
    segment->isFirst = m_segments.isEmpty();
    m_segments.append(segment);
    m_row->addWidget(segment);
    // byUser is true here, so a click that changes the value emits chosen.
    connect(segment, &QAbstractButton::clicked, this, [this, segment] { select(segment, true); });
    // The first segment starts checked, so selected() is never empty once a segment exists.
    if (m_segments.size() == 1)
        segment->setChecked(true);
    return segment;
}

void SegmentedControl::setText(const QString &value, const QString &text)
{
    if (SegmentButton *found = segment(value)) {
        found->setText(text);
        // updateGeometry makes the layout read the new size hint for the new text.
        found->updateGeometry();
    }
}

SegmentButton *SegmentedControl::segment(const QString &value) const
{
    for (SegmentButton *candidate : m_segments) {
        if (candidate->value() == value)
            return candidate;
    }
    return nullptr;
}

void SegmentedControl::setSelected(const QString &value)
{
    // Unknown values are ignored, and byUser is false, so setting the value from code never emits
    // chosen.
    if (SegmentButton *found = segment(value))
        select(found, false);
}

QString SegmentedControl::selected() const
{
    for (SegmentButton *candidate : m_segments) {
        if (candidate->isChecked())
            return candidate->value();
    }
    // Empty when there are no segments.
    return {};
}

void SegmentedControl::select(SegmentButton *segment, bool byUser)
{
    // The previous value is read before the checks change, so the comparison sees the old value.
    const QString before = selected();
    for (SegmentButton *candidate : m_segments)
        candidate->setChecked(candidate == segment);
    if (byUser && segment->value() != before)
        emit chosen(segment->value());
}

void SegmentedControl::keyPressEvent(QKeyEvent *event)
{
    // Right steps +1, Left steps -1, and any other key is 0.
    const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
    // at is -1 when the focus is not on one of the segments, and the key then goes to the base
    // class.
    const int at = m_segments.indexOf(qobject_cast<SegmentButton *>(focusWidget()));
    if (step == 0 || at < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // In right-to-left layouts Right moves to the lower index; the clamp stops at the ends without
    // wrapping, so Right on the last segment stays there.
    const int next = std::clamp(at + (layoutDirection() == Qt::RightToLeft ? -step : step), 0,
                                int(m_segments.size()) - 1);
    m_segments[next]->setFocus(Qt::TabFocusReason);
    // Moving with a key selects the segment too, emitting chosen when its value differs from the
    // previous one.
    select(m_segments[next], true);
    event->accept();
}

} // namespace ostrel
