/*
 * Implements a list row that the user drags or swipes towards its start to delete it. The content
 * widget is a child that moves sideways by m_offset, uncovering a red field with a bin icon
 * painted by the row itself. Mouse drags and trackpad wheel events both feed setOffset(). On
 * release, settle() picks a slide-out or a slide-back, animated by m_move. Only a finished
 * slide-out to the full width marks the row swiped and emits swiped(). collapse() then animates
 * m_sizeFactor, which scales the reported height so the surrounding layout shrinks the row to
 * nothing.
 */
#include "app/widgets/kit/swipe_to_delete_row.h"

#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/tappable_row.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace ostrel {

namespace {

constexpr QRgb kFieldColor = 0xFFD32F2F;
constexpr int kSwipeIconSize = 24;
constexpr int kWheelEndMs = 150; // a trackpad without phases has ended its swipe after this pause
constexpr double kRingWidth = 2;

// Paints the focus ring over the content.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    QMargins inset;
    int radius = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(argbColor(themeOf(this).colors.primary), kRingWidth);
        painter.setPen(pen);
        // The rectangle is pulled in by 1 px, half the pen width, so the 2 px stroke stays inside
        // the inset area.
        const QRectF area = QRectF(rect().marginsRemoved(inset)).adjusted(1, 1, -1, -1);
        painter.drawRoundedRect(area, radius, radius);
    }
};

} // namespace

SwipeToDeleteRow::SwipeToDeleteRow(QWidget *content, QWidget *parent)
    : QWidget(parent), m_content(content), m_move(new QVariantAnimation(this)),
      m_collapse(new QVariantAnimation(this)), m_wheelEnd(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The content cannot take mouse input, so every press, move and release reaches the row's own
    // handlers.
    m_content->setParent(this);
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ring = new FocusRing(this);

    m_move->setDuration(int(kMoveDuration.count()));
    m_move->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setOffset(value.toDouble()); });
    connect(m_move, &QVariantAnimation::finished, this, [this] {
        // Only a slide that ends at the full width counts as a swipe, and swiped() is emitted once
        // until slideBack() or reset(). A width of 0 never counts.
        if (m_offset >= width() && width() > 0 && !m_swiped) {
            m_swiped = true;
            emit swiped();
        }
    });

    m_collapse->setDuration(int(kCollapseDuration.count()));
    m_collapse->setEasingCurve(QEasingCurve::InOutCubic);
    m_collapse->setStartValue(1.0);
    m_collapse->setEndValue(0.0);
    connect(m_collapse, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // Lowering the factor shrinks heightForWidth() and sizeHint(). updateGeometry() makes the
        // list lay the row out again, frame by frame.
        m_sizeFactor = value.toDouble();
        updateGeometry();
    });
    connect(m_collapse, &QVariantAnimation::finished, this, [this] {
        m_collapsing = false;
        emit collapsed();
    });

    m_wheelEnd->setSingleShot(true);
    m_wheelEnd->setInterval(kWheelEndMs);
    // Trackpads that report no scroll phases give no ScrollEnd. A 150 ms pause after the last
    // wheel event ends the drag, and the row settles with no velocity.
    connect(m_wheelEnd, &QTimer::timeout, this, [this] {
        if (m_dragging) {
            m_dragging = false;
            settle(0);
        }
    });
}

SwipeToDeleteRow::~SwipeToDeleteRow() = default;

void SwipeToDeleteRow::setFocusFrame(QMargins inset, int radius)
{
    // m_ring is always created as a FocusRing in the constructor.
    auto *ring = static_cast<FocusRing *>(m_ring);
    ring->inset = inset;
    ring->radius = radius;
    ring->update();
}

double SwipeToDeleteRow::dragExtent() const
{
    return width() > 0 ? m_offset / width() : 0;
}

void SwipeToDeleteRow::slideBack()
{
    // The swiped flag is cleared first, so a later swipe can emit swiped() again and mouse presses
    // are taken again.
    m_swiped = false;
    moveTo(0);
}

void SwipeToDeleteRow::collapse()
{
    // Does nothing when a collapse is already running or the row is already at height 0.
    if (m_collapsing || m_sizeFactor == 0)
        return;
    m_collapsing = true;
    m_collapse->start();
}

void SwipeToDeleteRow::reset()
{
    m_move->stop();
    m_collapse->stop();
    m_wheelEnd->stop();
    m_pressed = m_dragging = m_swiped = m_collapsing = false;
    m_sizeFactor = 1;
    setOffset(0);
    updateGeometry();
}

bool SwipeToDeleteRow::hasHeightForWidth() const
{
    return true;
}

int SwipeToDeleteRow::heightForWidth(int width) const
{
    const int full = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : -1;
    const int natural = full >= 0 ? full : m_content->sizeHint().height();
    // The height scales with the collapse. With a natural height of 72, a factor of 0.5 gives 36.
    // A factor of 0.01 gives ceil(0.72) = 1, so the row reaches 0 only at the end.
    return int(std::ceil(natural * m_sizeFactor));
}

QSize SwipeToDeleteRow::sizeHint() const
{
    const QSize hint = m_content->sizeHint();
    return {hint.width(), int(std::ceil(hint.height() * m_sizeFactor))};
}

QSize SwipeToDeleteRow::minimumSizeHint() const
{
    // A zero minimum lets the layout shrink the row fully while it collapses.
    return {0, 0};
}

int SwipeToDeleteRow::towardsStart() const
{
    return layoutDirection() == Qt::RightToLeft ? -1 : 1;
}

void SwipeToDeleteRow::setOffset(double pixels)
{
    // The offset stays between 0 and the width, so the row never moves towards its end. The max of
    // 1 keeps the range valid when the width is 0.
    m_offset = qBound(0.0, pixels, double(qMax(1, width())));
    placeContent();
    update();
}

void SwipeToDeleteRow::moveTo(double pixels)
{
    m_move->stop();
    m_move->setStartValue(m_offset);
    m_move->setEndValue(pixels);
    m_move->start();
}

void SwipeToDeleteRow::settle(double velocity)
{
    // In a 300-wide row, letting go at 120 px or more slides out. A flick faster than 700 px/s
    // towards the start also slides out, provided the row has moved at all.
    if (dragExtent() >= kDismissThreshold || (velocity > kFlingVelocity && m_offset > 0))
        moveTo(width());
    else
        moveTo(0);
}

void SwipeToDeleteRow::placeContent()
{
    // The content keeps its own height while the row collapses, cut off below.
    const int full = m_content->hasHeightForWidth() ? m_content->heightForWidth(width()) : -1;
    // When the row is shorter than the content during a collapse, the content keeps its natural
    // height and the row clips its lower part.
    const int height = qMax(full >= 0 ? full : m_content->sizeHint().height(), this->height());
    // The content moves left in left-to-right layouts and right in right-to-left ones.
    m_content->setGeometry(int(-m_offset * towardsStart()), 0, width(), height);
    m_ring->setGeometry(m_content->geometry());
}

bool SwipeToDeleteRow::event(QEvent *event)
{
    // The content's size hint changed: the list around the row measures it again.
    if (event->type() == QEvent::LayoutRequest) {
        // The row's height follows the content's hint. The event is consumed here after the
        // content is re-laid out.
        updateGeometry();
        placeContent();
        return true;
    }
    return QWidget::event(event);
}

void SwipeToDeleteRow::paintEvent(QPaintEvent *)
{
    // At rest the content covers the row fully, so nothing is painted beneath it.
    if (m_offset <= 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kFieldColor));
    // The bin sits 16 px from the end edge: at x = width − 40 in left-to-right layouts, and at x =
    // 16 in right-to-left ones.
    const int x = towardsStart() > 0 ? width() - kIconEdge - kSwipeIconSize : kIconEdge;
    const QRect icon(x, (height() - kSwipeIconSize) / 2, kSwipeIconSize, kSwipeIconSize);
    materialIcon(QStringLiteral("delete"), QColor(Qt::white)).paint(&painter, icon);
}

void SwipeToDeleteRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A swiped row stays fully out after a resize, so the red field remains fully uncovered.
    if (m_swiped)
        m_offset = width();
    placeContent();
}

void SwipeToDeleteRow::mousePressEvent(QMouseEvent *event)
{
    // Presses are passed on while the row is swiped or collapsing, so a row on its way out cannot
    // be dragged.
    if (event->button() != Qt::LeftButton || m_swiped || m_collapsing) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Stopping the slide lets the user catch a moving row. The drag then continues from the offset
    // it had reached.
    m_move->stop();
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    m_pressOffset = m_offset;
    m_lastX = event->position().x();
    m_lastMoveMs = event->timestamp();
    m_velocity = 0;
    event->accept();
}

void SwipeToDeleteRow::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF moved = event->position() - m_pressPos;
    if (!m_dragging) {
        // A drag starts only once the horizontal movement reaches the platform's drag distance and
        // is at least the vertical one. A mostly vertical drag is left alone.
        if (std::abs(moved.x()) < QApplication::styleHints()->startDragDistance() ||
            std::abs(moved.x()) < std::abs(moved.y()))
            return;
        m_dragging = true;
    }
    // The events' own times: a flick is fast by the pointer's clock, whatever the load.
    const quint64 now = event->timestamp();
    const double dx = (m_lastX - event->position().x()) * towardsStart();
    // Velocity is measured between the last two moves, positive towards the start. For example, 14
    // px in 10 ms gives 1400 px/s. Equal timestamps keep the previous value.
    if (now > m_lastMoveMs)
        m_velocity = dx / ((now - m_lastMoveMs) / 1e3);
    m_lastX = event->position().x();
    m_lastMoveMs = now;
    // The offset is measured from the press, not added step by step. In a left-to-right layout,
    // dragging 50 px to the left from rest gives an offset of 50.
    setOffset(m_pressOffset - moved.x() * towardsStart());
    event->accept();
}

void SwipeToDeleteRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    event->accept();
    if (m_dragging) {
        m_dragging = false;
        settle(m_velocity);
        return;
    }
    // A press and release without a drag counts as a click only when the release is inside the
    // row.
    if (rect().contains(event->position().toPoint()))
        emit activated();
}

void SwipeToDeleteRow::wheelEvent(QWheelEvent *event)
{
    // Pixel deltas from trackpads are used as they are. Otherwise a mouse notch of 120 becomes 30
    // px.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 4 : event->pixelDelta();
    const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
    // Mostly vertical events are ignored so the list around the row can scroll, but a ScrollEnd is
    // still handled to settle a drag.
    if ((!sideways && event->phase() != Qt::ScrollEnd) || m_swiped || m_collapsing) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->phase() == Qt::ScrollEnd) {
        m_wheelEnd->stop();
        if (m_dragging) {
            m_dragging = false;
            settle(0);
        }
        return;
    }
    m_move->stop();
    m_dragging = true;
    // The row follows the fingers: content moves the way the delta points.
    setOffset(m_offset - delta.x() * towardsStart());
    if (event->phase() == Qt::NoScrollPhase)
        m_wheelEnd->start();
}

void SwipeToDeleteRow::keyPressEvent(QKeyEvent *event)
{
    if (isActivationKey(event))
        emit activated();
    else if (event->key() == Qt::Key_Delete)
        emit deleteRequested();
    else
        QWidget::keyPressEvent(event);
}

void SwipeToDeleteRow::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // A click shows no ring; the keyboard does.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::ShortcutFocusReason) {
        // The ring is raised above the content, which is also a child of the row and would
        // otherwise hide it.
        m_ring->raise();
        m_ring->show();
    }
}

void SwipeToDeleteRow::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_ring->hide();
}

} // namespace ostrel
