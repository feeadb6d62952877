/*
 * Paints a narrow button: the theme surface, then a hover or press tint, a focus ring, a list icon
 * and an upward label, all kept off the right kCovered pixels. Its text and tooltip come from the
 * app copy and are reset on a language change, and a text-scale change repaints it.
 */
#include "app/widgets/passage/book_strip.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/focus_ring.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"

#include <QPainter>

namespace ostrel {

namespace {
constexpr int kIconTop = 8;
constexpr int kIconSize = 24;
} // namespace

BookStrip::BookStrip(QWidget *parent) : KitButton(parent)
{
    setObjectName(QStringLiteral("panel-book-strip"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    AppCopyScope::depend(this, [this](const AppCopy &) { retranslate(); });
    TextScaleScope::depend(this, [this](const TextScale &) { update(); });
    retranslate();
}

void BookStrip::retranslate()
{
    setText(AppCopyScope::of(this).bookStripLabel());
    setToolTip(AppCopyScope::of(this).chooseBook());
    setAccessibleName(AppCopyScope::of(this).chooseBook());
    update();
}

QSize BookStrip::sizeHint() const
{
    return QSize(kWidth, 200);
}

void BookStrip::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), argbColor(theme.colors.surface));
    // With kWidth 44 and kCovered 12 the content is 32 pixels wide, so the 24 pixel icon starts at
    // x 4.
    const int content = width() - kCovered;
    if (underMouse() || isDown()) {
        QColor overlay = argbColor(theme.colors.onSurface);
        overlay.setAlphaF(isDown() ? 0.12 : 0.06);
        painter.fillRect(QRect(0, 0, content, height()), overlay);
    }
    if (hasFocus())
        drawFocusRing(&painter, QRectF(0, 0, content, height()), 8, focusRingColor(theme));

    painter.setPen(argbColor(theme.colors.onSurface));
    painter.setFont(materialIconFont(kIconSize));
    const QRect icon((content - kIconSize) / 2, kIconTop, kIconSize, kIconSize);
    painter.drawText(icon, Qt::AlignCenter, kIcon);

    // The label turned a quarter turn, reading upwards, centred in the height below the arrow.
    TextStyle style = theme.text.labelLarge;
    style.weight = 600;
    painter.setFont(style.font(textScaleOf(this)));
    painter.setPen(style.qcolor());
    const int top = icon.bottom() + 1;
    // Example: the icon ends at 31, so top is 32. In a 200 pixel tall strip the label runs 168
    // pixels along and is elided to 152.
    const QRect area(top, 0, height() - top, content); // in the turned frame: along, across
    painter.save();
    // Moving the origin to the bottom-left and turning by minus 90 degrees makes x run up the
    // strip and y run across it.
    painter.translate(0, height());
    painter.rotate(-90);
    const QString label = painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width() - 16);
    painter.drawText(QRect(0, 0, height() - top, content), Qt::AlignCenter, label);
    painter.restore();
}

} // namespace ostrel
