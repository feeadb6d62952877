/*
 * Implements a checkable row with a title, an optional subtitle and a painted toggle switch at its
 * end edge. The row itself is the button, so a click or key anywhere toggles it. The labels sit in
 * a layout whose right margin leaves room for the switch, which paintEvent draws into that room.
 */
#include "app/widgets/kit/switch_row.h"

#include "app/theme/theme_applier.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/toggle_switch.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ostrel {

namespace {
constexpr int kSwitchPadV = 10;
constexpr int kSwitchGap = 16; // between the texts and the switch
// The switch's slot is the track width plus 4.
constexpr int kSwitchSlot = ToggleSwitch::kTrackWidth + 4;
constexpr int kSwitchMinHeight = 56;
} // namespace

SwitchRow::SwitchRow(const QString &title, const QString &subtitle, QWidget *parent) : KitButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    // Children of a button take its button colours unless told: these are plain text.
    setBackgroundRole(QPalette::Window);
    auto *texts = new QVBoxLayout(this);
    // The right margin reserves the padding, the switch slot and the gap, so wrapped text never
    // runs under the switch.
    texts->setContentsMargins(m_padding, kSwitchPadV, m_padding + kSwitchSlot + kSwitchGap, kSwitchPadV);
    texts->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("switch-row-title"));
    m_title->setWordWrap(true);
    m_title->setTextFormat(Qt::PlainText);
    // The labels do not take the mouse, so presses on the text reach the button and toggle it.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextStyleRole(m_title, TextStyleRole::bodyLarge);
    m_subtitle = new QLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("switch-row-subtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    followTextStyle(m_subtitle, [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
    });
    // A subtitle is shown only when it is non-empty, so a row without one adds no spacing below
    // the title.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    texts->addStretch(1);
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
}

void SwitchRow::setTitle(const QString &title)
{
    m_title->setText(title);
}

void SwitchRow::setHorizontalPadding(int pixels)
{
    m_padding = pixels;
    // Kept in step with the constructor's margins, so the texts and the painted switch move
    // together.
    layout()->setContentsMargins(m_padding, kSwitchPadV, m_padding + kSwitchSlot + kSwitchGap, kSwitchPadV);
    update();
}

void SwitchRow::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
}

QSize SwitchRow::sizeHint() const
{
    // The preferred size uses a fixed 360 width, with the height the wrapped texts need at that
    // width.
    const int width = 360;
    return {width, heightForWidth(width)};
}

QSize SwitchRow::minimumSizeHint() const
{
    // Leaves at least 80 px for the texts beside the padding, the switch slot and the gap.
    return {m_padding * 2 + kSwitchSlot + kSwitchGap + 80, kSwitchMinHeight};
}

int SwitchRow::heightForWidth(int width) const
{
    // The row is never shorter than 56, even when its texts are short.
    return std::max(kSwitchMinHeight, layout()->totalHeightForWidth(width));
}

void SwitchRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const ThemeData &theme = themeOf(this);
    if (hovered() || isDown() || hasFocus()) {
        QColor wash = argbColor(theme.colors.onSurface);
        // The wash is 12 % of the onSurface colour while the row is pressed, and 8 % on hover or
        // focus.
        wash.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillRect(rect(), wash);
    }
    // The track sits at the end edge inside the padding, centred vertically. This is the slot that
    // the layout's right margin keeps free.
    const QRectF track(width() - m_padding - ToggleSwitch::kTrackWidth, (height() - ToggleSwitch::kTrackHeight) / 2.0,
                       ToggleSwitch::kTrackWidth, ToggleSwitch::kTrackHeight);
    ToggleSwitch::paintSwitch(painter, track, isChecked(), isEnabled(), hasFocus(), this);
}

} // namespace ostrel
