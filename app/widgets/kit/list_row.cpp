/*
 * A clickable row built on KitButton, with its icon and texts as child labels in a horizontal
 * layout; the labels ignore the mouse so presses reach the row. The height follows the layout's
 * height for the given width and never goes below 56. The row paints only its hover or press wash
 * and its focus ring, and only while it is interactive. setInteractive switches the focus policy,
 * the cursor and the hit test together. A theme dependency recolours the icon and repaints the row
 * when the theme changes.
 */
#include "app/widgets/kit/list_row.h"

#include "app/theme/app_theme.h"
#include "app/theme/focus_ring.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"
#include "app/widgets/kit/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace ostrel {

namespace {
constexpr int kPadH = 16;
constexpr int kPadV = 8;
constexpr int kIconSize = 24;
constexpr int kGap = 16; // between the icon, the texts and the end control
constexpr int kMinHeight = 56;

QLabel *makeText(const QString &key, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(key);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    // Clicks on the text must reach the row itself, or they would not press the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

ListRow::ListRow(const QString &key, const QString &icon, const QString &title, const QString &subtitle,
                 QWidget *parent)
    : KitButton(parent),
      m_title(makeText(QStringLiteral("list-row-title"), title, this)),
      m_subtitle(makeText(QStringLiteral("list-row-subtitle"), subtitle, this))
{
    setObjectName(key);
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A layout asks the row's own layout for the height its width needs, past heightForWidth
    // below: the least height must be the widget's, so that it holds there too.
    setMinimumHeight(kMinHeight);
    // Children of a button take its button colours unless told: these are plain text.
    setBackgroundRole(QPalette::Window);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(kPadH, kPadV, kPadH, kPadV);
    m_row->setSpacing(kGap);
    if (!icon.isEmpty()) {
        m_icon = makeIconLabel(icon, kIconSize, this);
        m_icon->setObjectName(QStringLiteral("list-row-icon"));
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    setTextStyleRole(m_title, TextStyleRole::bodyLarge);
    followTextStyle(m_subtitle, [](const ThemeData &theme) {
        return theme.text.bodyMedium.copyWith({}, {}, theme.colors.onSurfaceVariant);
    });
    // Hidden when empty, so an empty subtitle takes no height in the text column.
    m_subtitle->setVisible(!subtitle.isEmpty());
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // Stretch 1 lets the texts take the width left between the icon and the end control.
    m_row->addLayout(texts, 1);

    ThemeScope::depend(this, [this](const ThemeData &theme) {
        if (m_icon) {
            QPalette palette = m_icon->palette();
            palette.setColor(QPalette::WindowText, argbColor(theme.colors.onSurfaceVariant));
            m_icon->setPalette(palette);
        }
        update();
    });
    setInteractive(true);
}

QString ListRow::title() const
{
    return m_title->text();
}

QString ListRow::subtitle() const
{
    return m_subtitle->text();
}

void ListRow::setTitle(const QString &title)
{
    if (title == m_title->text())
        return;
    m_title->setText(title);
    setText(title);
    setAccessibleName(title);
}

void ListRow::setSubtitle(const QString &subtitle)
{
    if (subtitle == m_subtitle->text())
        return;
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    setAccessibleDescription(subtitle);
}

void ListRow::setTrailing(QWidget *trailing)
{
    if (m_trailing)
        m_trailing->deleteLater();
    m_trailing = trailing;
    if (trailing)
        m_row->addWidget(trailing, 0, Qt::AlignVCenter);
}

void ListRow::setInteractive(bool interactive)
{
    m_interactive = interactive;
    // StrongFocus, unlike the chips' TabFocus: a click on an interactive row also takes the focus.
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QSize ListRow::sizeHint() const
{
    // 360 is only a nominal width for the hint; once the row is laid out, its real height comes
    // from heightForWidth.
    const int width = 360;
    return {width, heightForWidth(width)};
}

QSize ListRow::minimumSizeHint() const
{
    // Padding plus 80 px for the text: 16·2 + 80 = 112 px wide, 56 px high.
    return {kPadH * 2 + 80, kMinHeight};
}

int ListRow::heightForWidth(int width) const
{
    // totalHeightForWidth includes the 8 px top and bottom margins; a one-line row that measures
    // less than 56 still gets 56.
    return std::max(kMinHeight, layout()->totalHeightForWidth(width));
}

bool ListRow::hitButton(const QPoint &pos) const
{
    return m_interactive && rect().contains(pos);
}

void ListRow::paintEvent(QPaintEvent *)
{
    // A row that is not interactive, or is idle, draws nothing over its labels.
    if (!m_interactive || !(hovered() || isDown() || hasFocus()))
        return;
    QPainter painter(this);
    const ThemeData &theme = themeOf(this);
    if (hovered() || isDown()) {
        QColor wash = argbColor(theme.colors.onSurface);
        // A press gives a stronger wash than a hover: 12% against 8% of onSurface.
        wash.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.fillRect(rect(), wash);
    }
    // The keyboard's place is the ring alone, apart from the hover shade.
    if (hasFocus())
        drawFocusRing(&painter, QRectF(rect()), 0, focusRingColor(theme));
}

} // namespace ostrel
