/*
 * Paints one book row by hand from its stored book and chapter-count text. sizeHint measures the
 * title and subtitle fonts at the widget's text scale. paintEvent places the order circle on the
 * left, the forward arrow on the right, and the two text lines in the space between them. setBook
 * swaps the content in place, and asks for new geometry only when the short name changes, because
 * that is the one text that enters the width.
 */
#include "app/screens/bible_books/book_tile.h"

#include "app/theme/text_scale_scope.h"
#include "app/theme/text_style.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"
#include "app/widgets/kit/row_list.h"

#include <QPainter>

#include <algorithm>

namespace ostrel {

namespace {

constexpr int kSide = 16;         // left and right of the content
constexpr int kGap = 16;          // between the circle and the text, the text and the arrow
constexpr int kCircle = 40;       // diameter
constexpr int kVertical = 8;      // above and below the text
// This floor wins over the text at ordinary scales; only a larger text scale makes the row grow.
constexpr int kMinHeight = 72;    // a two-line row with a leading circle
constexpr double kArrowSize = 16;
constexpr double kTitleSize = 16;
constexpr double kSubtitleSize = 14;
constexpr double kOrderSize = 12;

} // namespace

BookTile::BookTile(const BookMeta &book, const QString &chapterCountText, QWidget *parent)
    : KitButton(parent), m_book(book), m_chapterCount(chapterCountText)
{
    setObjectName(QStringLiteral("book-tile-") + book.id);
    setText(book.shortName);
    setAccessibleDescription(chapterCountText);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void BookTile::setBook(const BookMeta &book, const QString &chapterCountText)
{
    // Only the short name feeds sizeHint's width. The chapter count is elided at paint time, so a
    // change there needs only a repaint.
    const bool resized = book.shortName != m_book.shortName;
    m_book = book;
    m_chapterCount = chapterCountText;
    setText(book.shortName);
    setAccessibleDescription(chapterCountText);
    if (resized)
        updateGeometry();
    update();
}

QSize BookTile::sizeHint() const
{
    const double scale = textScaleOf(this);
    const QFontMetrics title(makeTextStyle(kTitleSize, 500, 0).font(scale));
    const QFontMetrics subtitle(makeTextStyle(kSubtitleSize, 400, 0).font(scale));
    // Height is the taller of 72 and the text pair with 8 above and below. With title and subtitle
    // lines of, say, 22 and 20 pixels, that is max(72, 8*2 + 42 = 58) = 72.
    const int height = std::max(kMinHeight, kVertical * 2 + title.height() + subtitle.height());
    // The fixed parts add up to 16*2 + 40 + 16*2 = 104 pixels, and the title's advance is added to
    // that. The chapter count does not enter the width.
    return {kSide * 2 + kCircle + kGap * 2 + title.horizontalAdvance(text()), height};
}

void BookTile::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    const ColorSchemeData &c = theme.colors;
    const double scale = textScaleOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const bool focusRing = rowShowsFocus(this);
    // A pressed, hovered or keyboard-focused row gets an onSurface overlay: 12% opacity while
    // pressed, 8% otherwise.
    if (isDown() || underMouse() || focusRing) {
        QColor shade = argbColor(c.onSurface);
        shade.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillRect(rect(), shade);
    }
    // The 2-pixel ring is inset by 1 so the whole pen stays inside the widget.
    if (focusRing) {
        painter.setPen(QPen(argbColor(c.primary), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

    // The order number in its circle.
    const QRectF circle(kSide, (height() - kCircle) / 2.0, kCircle, kCircle);
    // The circle colour follows the theme's brightness. Dark themes take the highest surface
    // container; light ones take the fixed kLightCircleColor.
    const qint64 circleColor = theme.brightness == Brightness::dark ? c.surfaceContainerHighest : kLightCircleColor;
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(circleColor));
    painter.drawEllipse(circle);
    painter.setFont(makeTextStyle(kOrderSize, 400, 0).font(scale));
    painter.setPen(argbColor(c.onSurfaceVariant));
    painter.drawText(circle, Qt::AlignCenter, QString::number(m_book.order));

    // The arrow at the end.
    const QRectF arrow(width() - kSide - kArrowSize, (height() - kArrowSize) / 2.0, kArrowSize, kArrowSize);
    painter.setFont(materialIconFont(kArrowSize));
    painter.drawText(arrow, Qt::AlignCenter, QStringLiteral("arrow_forward_ios"));

    // The title over the chapter count, centred as a pair.
    const QFont titleFont = makeTextStyle(kTitleSize, 500, 0).font(scale);
    const QFont subtitleFont = makeTextStyle(kSubtitleSize, 400, 0).font(scale);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics subtitleMetrics(subtitleFont);
    const int left = kSide + kCircle + kGap;
    // The text gets what is left between the circle gap and the arrow gap. It is clamped at 0 so a
    // very narrow tile elides to nothing instead of passing a negative width.
    const int textWidth = std::max(0, static_cast<int>(arrow.left()) - kGap - left);
    // This is the top of the title-and-subtitle pair, so the pair is centred vertically. For
    // example, height 72 with lines of 22 and 20 gives (72 - 42) / 2 = 15.
    const int top = (height() - titleMetrics.height() - subtitleMetrics.height()) / 2;
    painter.setFont(titleFont);
    painter.setPen(argbColor(c.onSurface));
    painter.drawText(QRect(left, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(text(), Qt::ElideRight, textWidth));
    painter.setFont(subtitleFont);
    painter.setPen(argbColor(c.onSurfaceVariant));
    painter.drawText(QRect(left, top + titleMetrics.height(), textWidth, subtitleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     subtitleMetrics.elidedText(m_chapterCount, Qt::ElideRight, textWidth));
}

} // namespace ostrel
