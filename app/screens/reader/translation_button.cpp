#include "app/screens/reader/translation_button.h"

#include "app/screens/reader/translation_list.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/elided_label.h"
#include "app/widgets/kit/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace ostrel {

namespace {
constexpr double kRadius = 18;
constexpr int kHeight = 36;
constexpr double kTextSize = 14;
constexpr int kTextWeight = 700;
constexpr double kArrowSize = 20;
} // namespace

TranslationButton::TranslationButton(QWidget *parent) : QAbstractButton(parent)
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
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextStyle style = makeTextStyle(kTextSize, kTextWeight, 0);
    m_label->setFont(style.font(1.0));
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_arrow = makeIconLabel(QStringLiteral("keyboard_arrow_down"), kArrowSize, this);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 8, 0);
    row->setSpacing(2);
    row->addWidget(m_label, 1);
    row->addWidget(m_arrow);
    recolor();
    ThemeScope::depend(this, [this](const ThemeData &) { recolor(); });
}

void TranslationButton::setTranslations(const QStringList &open)
{
    m_label->setText(translationButtonText(open));
    setAccessibleName(m_label->text());
    updateGeometry();
}

void TranslationButton::setPanelOpen(bool open)
{
    if (open == m_panelOpen)
        return;
    m_panelOpen = open;
    m_arrow->setText(open ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"));
    recolor();
}

void TranslationButton::recolor()
{
    const ColorSchemeData &colors = themeOf(this).colors;
    const QColor foreground = argbColor(m_panelOpen ? colors.onPrimary : colors.onSecondaryContainer);
    for (QWidget *part : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_arrow)}) {
        QPalette palette = part->palette();
        palette.setColor(QPalette::WindowText, foreground);
        part->setPalette(palette);
    }
    update();
}

QSize TranslationButton::sizeHint() const
{
    const QMargins margins = layout()->contentsMargins();
    const int width = margins.left() + m_label->sizeHint().width() + 2 + m_arrow->sizeHint().width() + margins.right();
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
    if (isDown())
        fill = fill.darker(110);
    else if (underMouse())
        fill = fill.darker(104);
    painter.setBrush(fill);
    const double radius = std::min(kRadius, height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace ostrel
