/*
 * Builds the sheet for colouring verses: a title, a row of round colour buttons, and a button that
 * removes the colour. Each circle paints itself from the theme, filled with its colour's highlight
 * for the current brightness and ringed in the primary colour while hovered or focused. A click on
 * a circle closes the overlay with that colour in a HighlightChoice; the remove button closes it
 * with an empty one.
 */
#include "app/screens/reader/highlight_color_sheet.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/theme_roles.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/kit_button.h"
#include "app/widgets/kit/modal_overlay.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel {

namespace {

constexpr int kCircle = 48;
constexpr double kRingWidth = 2;
// The ring around each colour on the light theme; the dark one takes its outline colour.
constexpr qint64 kLightRing = 0xFFE6DDCB;
// This order is the circles' order from left to right.
constexpr HighlightColor kColors[] = {HighlightColor::yellow, HighlightColor::green, HighlightColor::blue,
                                      HighlightColor::pink, HighlightColor::orange};

class ColorCircle : public KitButton {
public:
    ColorCircle(HighlightColor color, QWidget *parent) : KitButton(parent), m_color(color)
    {
        setObjectName(QStringLiteral("verse-color-") + highlightColorName(color));
        setFixedSize(kCircle, kCircle);
        setCursor(Qt::PointingHandCursor);
        // With tab focus only, a mouse click does not give the circle focus, so the primary ring
        // shows on a click only while the pointer stays over it.
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ThemeData &theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qint64 ring = theme.brightness == Brightness::dark ? theme.colors.outline : kLightRing;
        QPen pen(argbColor(ring), kRingWidth);
        // Hover needs WA_Hover, set in the constructor, so that the circle repaints as the pointer
        // enters and leaves.
        if (underMouse() || hasFocus())
            pen.setColor(argbColor(theme.colors.primary));
        painter.setPen(pen);
        painter.setBrush(argbColor(AppTheme::getHighlightColor(highlightColorName(m_color), theme.brightness)));
        // A pen is drawn centred on the path, so shrinking the ellipse by half the ring width
        // keeps the whole 2-wide ring inside the 48 square. The ellipse spans 1 to 47 on each
        // axis.
        const double inset = kRingWidth / 2;
        painter.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }

private:
    HighlightColor m_color;
};

} // namespace

HighlightColorSheet::HighlightColorSheet(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("verse-color-sheet"));
    const AppCopy copy = AppCopyScope::of(parent);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 8);
    column->setSpacing(0);

    auto *title = new QLabel(copy.verseColor(), this);
    title->setObjectName(QStringLiteral("verse-color-title"));
    followTextStyle(
        title, [](const ThemeData &theme) { return theme.text.titleLarge.copyWith({}, {}, theme.colors.onSurface); });
    column->addWidget(title);
    column->addSpacing(16);

    auto *circles = new QHBoxLayout;
    circles->setContentsMargins(0, 0, 0, 0);
    for (HighlightColor color : kColors) {
        auto *circle = new ColorCircle(color, this);
        circle->setToolTip(copy.highlightName(highlightColorName(color)));
        // The colour is captured by value, so each circle answers with its own colour.
        connect(circle, &QAbstractButton::clicked, this,
                [this, color] { closeOverlay(this, HighlightChoice{color}); });
        // A stretch before every circle plus one after the last gives six equal gaps, which spread
        // the five circles evenly over the sheet's width.
        circles->addStretch(1);
        circles->addWidget(circle);
    }
    circles->addStretch(1);
    column->addLayout(circles);
    column->addSpacing(16);

    auto *clear = new PushButton(copy.clearColor(), this);
    clear->setObjectName(QStringLiteral("verse-color-clear"));
    clear->setFocusPolicy(Qt::TabFocus);
    // An empty colour in the choice means the verses lose their colour, which differs from closing
    // the sheet with no answer at all.
    connect(clear, &QPushButton::clicked, this, [this] { closeOverlay(this, HighlightChoice{}); });
    column->addWidget(clear, 0, Qt::AlignHCenter);
    column->addSpacing(8);
}

} // namespace ostrel
