/*
 * Paints the continue-reading banner as one rounded filled button with an icon and two centred
 * lines. setTexts keeps the label as the button's text and the chapter in m_chapter, and lays out
 * again only when either changes. sizeHint and paintEvent measure with the same two fonts at the
 * widget's text scale, so the requested size and the drawing agree. The minimum width holds only
 * padding, icon and gap; a layout can squeeze the text, which paintEvent then elides.
 */
#include "app/screens/bible_books/continue_reading_button.h"

#include "app/theme/text_scale_scope.h"
#include "app/theme/text_style.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ostrel {

namespace {

constexpr int kPaddingX = 24;
constexpr int kPaddingY = 10;
constexpr double kIconSize = 18;
constexpr int kIconGap = 8;
constexpr double kLabelSize = 14; // the large label style
constexpr double kChapterSize = 11; // the small label style

// Both fonts use weight 500; only the size separates the label line from the chapter line.
QFont labelFont(double scale)
{
    return makeTextStyle(kLabelSize, 500, 0).font(scale);
}

QFont chapterFont(double scale)
{
    return makeTextStyle(kChapterSize, 500, 0).font(scale);
}

} // namespace

ContinueReadingButton::ContinueReadingButton(QWidget *parent) : KitButton(parent)
{
    setObjectName(QStringLiteral("continue-reading"));
    // Focus comes only from tabbing, not from a click, so the focus ring and overlay show only
    // during keyboard navigation.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ContinueReadingButton::setTexts(const QString &label, const QString &chapter)
{
    // Identical texts return early, which saves a geometry pass and a repaint.
    if (label == text() && chapter == m_chapter)
        return;
    setText(label);
    m_chapter = chapter;
    // The accessible name joins both lines with a space, for example the label followed by "John
    // 3".
    setAccessibleName(label + QLatin1Char(' ') + chapter);
    updateGeometry();
    update();
}

QSize ContinueReadingButton::sizeHint() const
{
    const double scale = textScaleOf(this);
    const QFontMetrics label(labelFont(scale));
    const QFontMetrics chapter(chapterFont(scale));
    // The wider of the two lines sets the text column's width.
    const int textWidth = std::max(label.horizontalAdvance(text()), chapter.horizontalAdvance(m_chapter));
    return {kPaddingX * 2 + static_cast<int>(kIconSize) + kIconGap + textWidth,
            kPaddingY * 2 + label.height() + chapter.height()};
}

QSize ContinueReadingButton::minimumSizeHint() const
{
    // The minimum width holds no text: 24*2 + 18 + 8 = 74 pixels. The height stays that of both
    // full lines.
    return {kPaddingX * 2 + static_cast<int>(kIconSize) + kIconGap, sizeHint().height()};
}

void ContinueReadingButton::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    const double scale = textScaleOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), theme.filledButton.radius, theme.filledButton.radius);
    painter.fillPath(shape, argbColor(theme.filledButton.background));
    const QColor foreground = argbColor(theme.filledButton.foreground);
    // The hover, press and focus overlay uses the button's foreground colour: 12% opacity while
    // pressed, 8% otherwise.
    if (isDown() || underMouse() || hasFocus()) {
        QColor shade = foreground;
        shade.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillPath(shape, shade);
    }
    if (hasFocus()) {
        painter.setPen(QPen(argbColor(theme.colors.onSurface), 2));
        painter.setBrush(Qt::NoBrush);
        // The 2-pixel ring is inset by 1, so its corner radius is reduced by 1 to follow the
        // filled shape's corners.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), theme.filledButton.radius - 1,
                                theme.filledButton.radius - 1);
    }

    // The icon and the two lines, centred as a group.
    const QFont label = labelFont(scale);
    const QFont chapter = chapterFont(scale);
    const QFontMetrics labelMetrics(label);
    const QFontMetrics chapterMetrics(chapter);
    // room is the width left for text after padding, icon and gap. For example, a 300-pixel banner
    // gives 300 - 48 - 18 - 8 = 226.
    const int room = std::max(0, width() - kPaddingX * 2 - static_cast<int>(kIconSize) - kIconGap);
    const QString chapterLine = chapterMetrics.elidedText(m_chapter, Qt::ElideRight, room);
    const int textWidth =
        std::min(room, std::max(labelMetrics.horizontalAdvance(text()), chapterMetrics.horizontalAdvance(chapterLine)));
    const int groupWidth = static_cast<int>(kIconSize) + kIconGap + textWidth;
    const int left = (width() - groupWidth) / 2;
    const int textTop = (height() - labelMetrics.height() - chapterMetrics.height()) / 2;

    painter.setPen(foreground);
    painter.setFont(materialIconFont(kIconSize));
    painter.drawText(QRectF(left, (height() - kIconSize) / 2.0, kIconSize, kIconSize), Qt::AlignCenter,
                     QStringLiteral("menu_book"));
    const int textLeft = left + static_cast<int>(kIconSize) + kIconGap;
    painter.setFont(label);
    // The label is elided to the column like the chapter line, and both are centred within the
    // column.
    painter.drawText(QRect(textLeft, textTop, textWidth, labelMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                     labelMetrics.elidedText(text(), Qt::ElideRight, textWidth));
    painter.setFont(chapter);
    painter.drawText(QRect(textLeft, textTop + labelMetrics.height(), textWidth, chapterMetrics.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, chapterLine);
}

} // namespace ostrel
