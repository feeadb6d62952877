/*
 * Paints one chapter button of the book sheet and turns input into tapped() or longPressed()
 * without the button ever changing its own check. The checked state is the read mark and is set
 * only through setRead, because nextCheckState does nothing. A left press starts a single-shot
 * hold timer. If the timer fires before release, it sets m_held, releases the pressed state and
 * emits longPressed, and the clicked handler then drops the tap. The number's font is cached in
 * mutable members keyed on width and text scale, so paints reuse it.
 */
#include "app/screens/reading_chart/chart_chapter_cell.h"

#include "app/theme/focus_ring.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/text_style.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>

#include <utility>

namespace ostrel {

namespace {
// kNumberSize is the number's size before the text scale. kCellCheckSize is both the check's icon
// font size and its square. kCheckEdge is the check's inset from the top and right edges.
constexpr double kNumberSize = 16;
constexpr int kCellCheckSize = 12;
constexpr int kCheckEdge = 4;
} // namespace

ChartChapterCell::ChartChapterCell(int chapter, QWidget *parent)
    : KitButton(parent), m_chapter(chapter), m_checkFont(materialIconFont(kCellCheckSize))
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setText(QString::number(chapter));
    // std::exchange returns the old m_held and clears it in one step, so a click that ends a long
    // press is dropped once and the next click emits tapped() again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!std::exchange(m_held, false))
            emit tapped();
    });
}

void ChartChapterCell::setRead(bool read)
{
    // This is the only path that changes the shown mark, since clicks leave the checked state
    // alone.
    setChecked(read);
}

QSize ChartChapterCell::sizeHint() const
{
    // This is the largest size a cell asks for. Layouts may give less, and numberFont then shrinks
    // the number to fit.
    return {kMaxSize, kMaxSize};
}

// QAbstractButton calls this on each click to flip the checked state, so the empty body makes a
// click emit clicked() with isChecked unchanged.
void ChartChapterCell::nextCheckState()
{
    // The mark changes only through the profile; the cell shows it.
}

void ChartChapterCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData &theme = themeOf(this);
    const bool read = isChecked();
    QColor fill = argbColor(read ? theme.colors.primary : theme.colors.surfaceContainerHighest);
    // While pressed, the fill is darkened slightly as feedback, whether or not the chapter is
    // read.
    if (isDown())
        fill = fill.darker(110);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    if (hasFocus()) {
        if (read) {
            // On the primary fill the ring is inset, and its radius is reduced by the same amount
            // so it stays concentric with the cell's corners.
            const double in = kFocusRingInsetOnFill;
            drawFocusRing(&painter, QRectF(rect()).adjusted(in, in, -in, -in), kRadius - in, focusRingOnPrimary(theme));
        } else {
            drawFocusRing(&painter, QRectF(rect()), kRadius, focusRingColor(theme));
        }
    }

    // The number, shrunk when the cell is too small for it.
    painter.setFont(numberFont());
    painter.setPen(argbColor(read ? theme.colors.onPrimary : theme.colors.onSurface));
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (read) {
        painter.setFont(m_checkFont);
        // The check sits in the top-right corner: for a 64-wide cell its square starts at x = 64 -
        // 4 - 12 = 48, y = 4, 12 by 12.
        const QRect check(width() - kCheckEdge - kCellCheckSize, kCheckEdge, kCellCheckSize, kCellCheckSize);
        painter.drawText(check, Qt::AlignCenter, QStringLiteral("check"));
    }
}

// Made again only when the cell's size or the text scale changes: a sheet paints 150 cells.
const QFont &ChartChapterCell::numberFont() const
{
    const double scale = textScaleOf(this);
    // Cache hit: same width and same text scale as the last build.
    if (m_fontWidth == width() && m_fontScale == scale)
        return m_numberFont;
    QFont font = makeTextStyle(kNumberSize, 600, 0).font(scale);
    // 12 px of the width are kept free around the number.
    const int room = width() - 12;
    const int wide = QFontMetrics(font).horizontalAdvance(text());
    // Example: a 40-wide cell gives room 28; a number measuring 35 scales the point size by 28/35
    // = 0.8. Zero room or zero width leaves the size unscaled.
    if (wide > room && wide > 0 && room > 0)
        font.setPointSizeF(font.pointSizeF() * room / wide);
    m_numberFont = font;
    m_fontWidth = width();
    m_fontScale = scale;
    return m_numberFont;
}

void ChartChapterCell::mousePressEvent(QMouseEvent *event)
{
    // Cleared on every press so a long press from an earlier press cannot swallow this one's tap.
    m_held = false;
    KitButton::mousePressEvent(event);
    // Only the left button arms the hold timer; a right click reaches contextMenuEvent instead.
    if (event->button() != Qt::LeftButton)
        return;
    // Made on the first press: a sheet holds up to 150 cells, most never pressed.
    if (!m_hold) {
        m_hold = new QTimer(this);
        m_hold->setSingleShot(true);
        // The hold time is the platform's press-and-hold interval, read once when the timer is
        // made.
        m_hold->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
        connect(m_hold, &QTimer::timeout, this, [this] {
            // Held long enough: a long press, and no tap when the button is let go.
            m_held = true;
            // The pressed state is cleared before the signal, so the cell no longer looks held
            // down while the long-press action runs.
            setDown(false);
            emit longPressed();
        });
    }
    m_hold->start();
}

void ChartChapterCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Stopping the timer on release keeps a short press from turning into a long press afterwards.
    if (m_hold)
        m_hold->stop();
    KitButton::mouseReleaseEvent(event);
    // This is cleared only after the base handler, which emits clicked() during release; the
    // clicked handler must still see m_held set then.
    m_held = false;
}

void ChartChapterCell::keyPressEvent(QKeyEvent *event)
{
    // Insert alone, or with only the keypad modifier, counts as a long press. The event is
    // accepted so it goes no further up the widget tree.
    if (event->key() == Qt::Key_Insert && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        // Auto-repeat is ignored, so holding Insert down gives one long press.
        if (!event->isAutoRepeat())
            emit longPressed();
        return;
    }
    // Every other key, including the ones that click the button, goes to the base button.
    KitButton::keyPressEvent(event);
}

void ChartChapterCell::contextMenuEvent(QContextMenuEvent *event)
{
    // Right clicks and the menu key both land here; accepting the event keeps a parent from
    // showing its own context menu.
    event->accept();
    emit longPressed();
}

} // namespace ostrel
