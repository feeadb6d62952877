/*
 * Draws the app bar's translation button: a rounded fill painted by hand, an elided label laid out
 * inside it, and an arrow glyph painted in the space the layout leaves on the right.
 * setTranslations sets the label text and the accessible name. setPanelOpen flips m_panelOpen, and
 * both recolor (the label's text colour) and paintEvent (fill, focus ring, arrow) choose their
 * colour pair from it, so they stay in step. The label's font is built at scale 1.0, so the user's
 * text size does not change it.
 */
#include "app/screens/reader/translation_button.h"

#include "app/screens/reader/translation_list.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/icons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace ostrel {

namespace {
constexpr double kRadius = 18;
constexpr int kHeight = 36;
constexpr double kTextSize = 14;
constexpr int kTextWeight = 700;
constexpr double kArrowSize = 20;
constexpr int kLeftPadding = 12;
constexpr int kRightPadding = 6;
constexpr int kArrowGap = 2;
constexpr double kFocusRing = 2;
} // namespace

TranslationButton::TranslationButton(QWidget *parent) : KitButton(parent)
{
    setObjectName(QStringLiteral("translation-accordion"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
    setMaximumWidth(kMaxWidth);

    m_label = new ElidedLabel(QString(), this);
    m_label->setObjectName(QStringLiteral("translation-current"));
    // Presses over the text reach the button itself, so clicks, isDown and hover work across the
    // whole area.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextStyle style = makeTextStyle(kTextSize, kTextWeight, 0);
    m_label->setFont(style.font(1.0));
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The arrow is painted in the space the layout keeps after the text.
    auto *row = new QHBoxLayout(this);
    // The right margin is 6 + 2 + 20 = 28 px. paintEvent places the 20 px arrow box at width − 6 −
    // 20, which leaves a 2 px gap after the label's space.
    row->setContentsMargins(kLeftPadding, 0, kRightPadding + kArrowGap + int(kArrowSize), 0);
    row->setSpacing(0);
    row->addWidget(m_label, 1);
    recolor();
    ThemeScope::depend(this, [this](const ThemeData &) { recolor(); });
}

void TranslationButton::setTranslations(const QStringList &open, const TranslationLabel &label)
{
    m_label->setText(translationButtonText(open, label));
    setAccessibleName(m_label->text());
    // sizeHint depends on the label's text width, so the layout must ask for it again.
    updateGeometry();
}

void TranslationButton::setPanelOpen(bool open)
{
    // An unchanged state skips the recolour and repaint.
    if (open == m_panelOpen)
        return;
    m_panelOpen = open;
    recolor();
}

void TranslationButton::recolor()
{
    const ColorSchemeData &colors = themeOf(this).colors;
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, argbColor(m_panelOpen ? colors.onPrimary : colors.onSecondaryContainer));
    m_label->setPalette(palette);
    update();
}

QSize TranslationButton::sizeHint() const
{
    const QMargins margins = layout()->contentsMargins();
    // A 90 px label gives 12 + 90 + 28 = 130. A 140 px label would give 180, which is capped to
    // kMaxWidth 150, and the label then elides its text.
    const int width = margins.left() + m_label->sizeHint().width() + margins.right();
    return {std::min(width, kMaxWidth), kHeight};
}

QSize TranslationButton::minimumSizeHint() const
{
    return {72, kHeight};
}

void TranslationButton::paintEvent(QPaintEvent *)
{
    const ColorSchemeData &colors = themeOf(this).colors;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill = argbColor(m_panelOpen ? colors.primary : colors.secondaryContainer);
    // Pressed darkens the fill by 10%, hover by 4%; a pressed button shows only the pressed shade.
    if (isDown())
        fill = fill.darker(110);
    else if (underMouse())
        fill = fill.darker(104);
    painter.setBrush(fill);
    // The radius is capped at half the height. At the fixed 36 px with kRadius 18, the shape is a
    // full pill.
    const double radius = std::min(kRadius, height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);

    const QColor foreground = argbColor(m_panelOpen ? colors.onPrimary : colors.onSecondaryContainer);
    if (hasFocus()) {
        // It takes the focus by Tab only: a ring in the text's colour shows the keyboard is here.
        painter.setPen(QPen(foreground, kFocusRing));
        painter.setBrush(Qt::NoBrush);
        const double inset = kFocusRing;
        // The ring is inset by its own width, and its radius shrinks by the same 2 px (18 to 16),
        // so the inner curve stays concentric with the fill.
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    }
    // The arrow is drawn as text in the icon font, so the pen colour gives it the same foreground
    // as the label.
    painter.setPen(foreground);
    painter.setFont(materialIconFont(kArrowSize));
    const QRect arrow(width() - kRightPadding - int(kArrowSize), 0, int(kArrowSize), height());
    painter.drawText(arrow, Qt::AlignCenter,
                     m_panelOpen ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"));
}

} // namespace ostrel
