/*
 * Paints one book's row in the reading chart: its name with a check when complete, a progress bar,
 * a progress text and a chevron at the right. present stores what to show and repaints only on a
 * change. sizeHint and paintEvent stack the same lines with the same gaps, so the height asked for
 * matches what is drawn.
 */
#include "app/screens/reading_chart/chart_book_row.h"

#include "app/theme/text_scale_scope.h"
#include "app/theme/text_style.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"

#include <QPainter>

namespace ostrel {

namespace {

constexpr int kTop = 10;
constexpr int kLeft = 16;
constexpr int kGap = 6;
constexpr int kBarHeight = 6;
constexpr double kBarRadius = 4;
constexpr int kCheckSize = 20;
constexpr int kChevronSize = 24;
constexpr int kChevronRoom = 44; // the chevron and the space around it, at the end

TextStyle nameStyle(const ThemeData &theme)
{
    return makeTextStyle(16, 500, theme.colors.onSurface);
}

TextStyle progressStyle(const ThemeData &theme)
{
    return makeTextStyle(13, 400, theme.colors.onSurfaceVariant);
}

} // namespace

ChartBookRow::ChartBookRow(QWidget *parent) : TappableRow(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChartBookRow::present(const QString &name, int read, int total, const QString &progress)
{
    // Unchanged values skip resetting the accessible name and the repaint.
    if (name == m_name && read == m_read && total == m_total && progress == m_progress)
        return;
    m_name = name;
    m_read = read;
    m_total = total;
    m_progress = progress;
    setAccessibleName(name + QStringLiteral(", ") + progress);
    update();
}

QSize ChartBookRow::sizeHint() const
{
    const ThemeData &theme = themeOf(this);
    const double scale = textScaleOf(this);
    const int nameLine = QFontMetrics(nameStyle(theme).font(scale)).height();
    const int progressLine = QFontMetrics(progressStyle(theme).font(scale)).height();
    // With a 21-pixel name line and a 17-pixel progress line, this is 10 + 21 + 6 + 6 + 6 + 17 +
    // 10 = 76. The name line is never shorter than the check icon.
    return {320, kTop + qMax(nameLine, kCheckSize) + kGap + kBarHeight + kGap + progressLine + kTop};
}

void ChartBookRow::paintEvent(QPaintEvent *event)
{
    TappableRow::paintEvent(event); // hover and focus
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData &theme = themeOf(this);
    const double scale = textScaleOf(this);
    // Text and bar stop kChevronRoom short of the right edge, leaving that space to the chevron.
    const int right = width() - kChevronRoom;

    // The name, and the check after it when the book is read.
    const QFont nameFont = nameStyle(theme).font(scale);
    const QFontMetrics nameMetrics(nameFont);
    const int nameLine = qMax(nameMetrics.height(), kCheckSize);
    painter.setFont(nameFont);
    painter.setPen(nameStyle(theme).qcolor());
    // When the book is complete, the name gives up room for the check and its gap, so eliding
    // still leaves space to draw the check.
    const int nameRoom = right - kLeft - (isComplete() ? kCheckSize + kGap : 0);
    const QString shownName = nameMetrics.elidedText(m_name, Qt::ElideRight, qMax(0, nameRoom));
    painter.drawText(QRect(kLeft, kTop, nameRoom, nameLine), Qt::AlignLeft | Qt::AlignVCenter, shownName);
    if (isComplete()) {
        // The check sits just after the drawn, possibly elided, name rather than at the right
        // edge.
        const int x = kLeft + nameMetrics.horizontalAdvance(shownName) + kGap;
        materialIcon(QStringLiteral("check_circle"), argbColor(theme.colors.primary))
            .paint(&painter, QRect(x, kTop + (nameLine - kCheckSize) / 2, kCheckSize, kCheckSize));
    }

    // The bar.
    const int barTop = kTop + nameLine + kGap;
    const QRectF bar(kLeft, barTop, qMax(0, right - kLeft), kBarHeight);
    const QColor primary = argbColor(theme.colors.primary);
    QColor track = primary;
    track.setAlphaF(0.16f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(bar, kBarRadius, kBarRadius);
    if (m_read > 0) {
        painter.save();
        // Clipping the full rounded bar to the read share keeps the rounded left end and cuts the
        // right end cleanly.
        painter.setClipRect(QRectF(bar.left(), bar.top(), bar.width() * share(), bar.height()));
        painter.setBrush(primary);
        painter.drawRoundedRect(bar, kBarRadius, kBarRadius);
        painter.restore();
    }

    // The count, and the chevron at the end.
    const QFont progressFont = progressStyle(theme).font(scale);
    painter.setFont(progressFont);
    painter.setPen(progressStyle(theme).qcolor());
    const int progressTop = barTop + kBarHeight + kGap;
    painter.drawText(QRect(kLeft, progressTop, qMax(0, right - kLeft), QFontMetrics(progressFont).height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_progress);
    // The chevron is centred within the last kChevronRoom pixels and vertically in the row: x =
    // width − 44 + 10.
    materialIcon(QStringLiteral("chevron_right"), argbColor(theme.colors.onSurfaceVariant))
        .paint(&painter, QRect(width() - kChevronRoom + (kChevronRoom - kChevronSize) / 2,
                               (height() - kChevronSize) / 2, kChevronSize, kChevronSize));
}

} // namespace ostrel
