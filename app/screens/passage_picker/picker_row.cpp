/*
 * Paints a picker row by hand: the marked fill, a press, hover or focus shade, a focus frame, and
 * the left-aligned text, elided to fit. followPickerRowStyle gives a list the text style its rows
 * use.
 */
#include "app/screens/passage_picker/picker_row.h"

#include "app/theme/text_style.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/row_list.h"

#include <QPainter>

#include <utility>

namespace ostrel {

namespace {

constexpr double kTextSize = 15;
constexpr int kSide = 16; // a dense row's text inset

// The marked row's fill and text: the container colours, or primary and on-primary for a
// theme without them.
std::pair<QColor, QColor> markedColors(const ColorSchemeData &c)
{
    // A primaryContainer of 0 counts as a theme without container colours.
    if (c.primaryContainer == 0)
        return {argbColor(c.primary), argbColor(c.onPrimary)};
    return {argbColor(c.primaryContainer), argbColor(c.onPrimaryContainer)};
}

} // namespace

PickerRow::PickerRow(const QString &key, const QString &text, QWidget *parent) : KitButton(parent)
{
    setObjectName(key);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void PickerRow::setMarked(bool marked)
{
    // Setting the same state again does not repaint.
    if (marked == m_marked)
        return;
    m_marked = marked;
    update();
}

void PickerRow::paintEvent(QPaintEvent *)
{
    const ColorSchemeData &c = themeOf(this).colors;
    QPainter painter(this);
    QColor foreground = argbColor(c.onSurface);
    if (m_marked) {
        const auto [fill, text] = markedColors(c);
        painter.fillRect(rect(), fill);
        foreground = text;
    }
    const bool focusRing = rowShowsFocus(this);
    // The shade is the foreground at 12% when pressed, otherwise 8%. On a marked row, it is the
    // marked text colour.
    if (isDown() || underMouse() || focusRing) {
        QColor shade = foreground;
        shade.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillRect(rect(), shade);
    }
    if (focusRing) {
        painter.setPen(QPen(argbColor(c.primary), 2));
        // The 1-pixel inset keeps the 2-pixel pen inside the row.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    QFont font = this->font();
    // Only the marked row's text is bold.
    font.setWeight(m_marked ? QFont::Bold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(foreground);
    // The text keeps 16 pixels on each side. A 200-wide row leaves 168 pixels, and longer text
    // ends in an ellipsis.
    const QRect box = rect().adjusted(kSide, 0, -kSide, 0);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text(), Qt::ElideRight, box.width()));
}

void followPickerRowStyle(QWidget *list)
{
    // The style is size 15, weight 400, in onSurface.
    followTextStyle(list, [](const ThemeData &theme) { return makeTextStyle(kTextSize, 400, theme.colors.onSurface); });
}

} // namespace ostrel
