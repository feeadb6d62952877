/*
 * Draws the selected-verses action bar and its buttons. VerseActionBar builds a column with a
 * count label and a clear button, then a row of four VerseActionButtons given equal stretch, and
 * each click runs the matching callback from Actions. setState stores the count and the bookmark
 * state. retranslate rebuilds every text and the bookmark icon from that state, both at
 * construction and on each language change. Each button paints its own icon and label, and the bar
 * paints a top shadow and the surface behind them.
 */
#include "app/screens/reader/verse_action_bar.h"

#include "app/l10n/app_copy_scope.h"
#include "app/theme/focus_ring.h"
#include "app/theme/theme_roles.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ostrel {

namespace {

constexpr double kActionMaxTextScale = 1.3;
constexpr double kLabelSize = 12;
constexpr int kActionIconSize = 24;
constexpr int kMinActionHeight = 56;
constexpr double kActionRadius = 8;
constexpr int kShadowHeight = 3;

// Returns the theme colour with its alpha replaced by opacity, for the hover and press washes.
QColor actionWithAlpha(qint64 argb, double opacity)
{
    QColor color = argbColor(argb);
    color.setAlphaF(opacity);
    return color;
}

} // namespace

VerseActionButton::VerseActionButton(const QString &key, const QString &icon, QWidget *parent)
    : KitButton(parent), m_icon(icon)
{
    setObjectName(key);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Ignored horizontally so the row's equal stretch decides the width, not the label's length;
    // long labels are elided in paintEvent instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    followTextStyle(
        this, [](const ThemeData &theme) { return theme.text.labelLarge.copyWith(kLabelSize, 500, theme.colors.onSurface); },
        kActionMaxTextScale);
}

void VerseActionButton::setIconName(const QString &icon)
{
    // Skipping an unchanged name avoids a needless repaint, since retranslate sets the icon on
    // every call.
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

QSize VerseActionButton::sizeHint() const
{
    const int label = fontMetrics().height();
    // Width is the label plus 8 on each side, at least 64. Height is the icon, the label line and
    // 16 of padding, at least kMinActionHeight. With a 16-pixel line that is 24 + 16 + 16 = 56,
    // exactly the minimum; a 20-pixel line gives 60.
    return {std::max(64, fontMetrics().horizontalAdvance(text()) + 16), std::max(kMinActionHeight, kActionIconSize + label + 16)};
}

QSize VerseActionButton::minimumSizeHint() const
{
    // A narrow minimum lets four buttons share a small bar; the label is then cut with an
    // ellipsis.
    return {32, sizeHint().height()};
}

void VerseActionButton::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 2 so the wash and the focus ring stay clear of the neighbouring buttons.
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (isDown() || hovered()) {
        painter.setPen(Qt::NoPen);
        // Pressed shows a stronger wash (12%) than hover (8%).
        painter.setBrush(actionWithAlpha(theme.colors.onSurface, isDown() ? 0.12 : 0.08));
        painter.drawRoundedRect(area, kActionRadius, kActionRadius);
    }
    if (hasFocus())
        drawFocusRing(&painter, area, kActionRadius, focusRingColor(theme));

    const int label = fontMetrics().height();
    // Centres the icon, a 4-pixel gap and the label line as one block. At height 56 with a
    // 16-pixel line, (56 − 24 − 4 − 16) / 2 = 6, so the icon spans 6–30 and the label 34–50.
    const int top = (height() - kActionIconSize - 4 - label) / 2;
    painter.setFont(materialIconFont(kActionIconSize));
    painter.setPen(argbColor(theme.colors.primary));
    // The icon is a glyph of the icon font, drawn as text from its name.
    painter.drawText(QRect(0, top, width(), kActionIconSize), Qt::AlignCenter, m_icon);

    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Uses 6-pixel side margins and the same 4-pixel gap below the icon that the centring above
    // assumed.
    const QRect textRect(6, top + kActionIconSize + 4, width() - 12, label);
    painter.drawText(textRect, Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

VerseActionBar::VerseActionBar(Actions actions, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("verse-actions"));
    auto *column = new QVBoxLayout(this);
    // The top margin keeps the content below the shadow that paintEvent draws in the first
    // kShadowHeight rows.
    column->setContentsMargins(12, kShadowHeight + 2, 12, 4);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 0, 0, 0);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("verse-selected-count"));
    followTextStyle(
        m_count, [](const ThemeData &theme) { return theme.text.bodyMedium.copyWith({}, 600, theme.colors.onSurface); },
        kActionMaxTextScale);
    m_clear = makeIconButton(QStringLiteral("verse-clear-selection"), QStringLiteral("close"), this, 20);
    top->addWidget(m_count, 1);
    top->addWidget(m_clear);
    column->addLayout(top);

    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    m_copy = new VerseActionButton(QStringLiteral("verse-copy"), QStringLiteral("content_copy"), this);
    m_bookmark = new VerseActionButton(QStringLiteral("verse-bookmark"), QStringLiteral("bookmark_add"), this);
    m_color = new VerseActionButton(QStringLiteral("verse-color"), QStringLiteral("format_color_fill"), this);
    m_addToNote = new VerseActionButton(QStringLiteral("verse-add-note"), QStringLiteral("note_add"), this);
    for (VerseActionButton *button : {m_copy, m_bookmark, m_color, m_addToNote})
        row->addWidget(button, 1);
    column->addLayout(row);

    // Wraps each callback so that an empty std::function in Actions makes its button do nothing,
    // instead of throwing when called.
    const auto run = [](const std::function<void()> &action) {
        return [action] {
            if (action)
                action();
        };
    };
    connect(m_clear, &QToolButton::clicked, this, run(actions.clear));
    connect(m_copy, &QAbstractButton::clicked, this, run(actions.copy));
    connect(m_bookmark, &QAbstractButton::clicked, this, run(actions.bookmark));
    connect(m_color, &QAbstractButton::clicked, this, run(actions.color));
    connect(m_addToNote, &QAbstractButton::clicked, this, run(actions.addToNote));

    // Fills the texts now; the dependency below repeats this on each language change.
    retranslate();
    AppCopyScope::depend(this, [this](const AppCopy &) { retranslate(); });
    // Theme changes only need a repaint, since both paintEvents read the theme each time.
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
}

void VerseActionBar::setState(int count, bool allBookmarked)
{
    m_selected = count;
    m_allBookmarked = allBookmarked;
    // The count and the bookmark text and icon depend on this state, so all texts are rebuilt.
    retranslate();
}

void VerseActionBar::retranslate()
{
    const AppCopy copy = AppCopyScope::of(this);
    m_count->setText(copy.selectedCount(m_selected));
    m_clear->setToolTip(copy.clearSelection());
    m_copy->setText(copy.copyVerse());
    // When every selected verse is bookmarked, the button offers removal and shows the matching
    // icon.
    m_bookmark->setText(m_allBookmarked ? copy.removeBookmark() : copy.bookmark());
    m_bookmark->setIconName(m_allBookmarked ? QStringLiteral("bookmark_remove") : QStringLiteral("bookmark_add"));
    m_color->setText(copy.verseColor());
    m_addToNote->setText(copy.addToNote());
    // The loop sets each tooltip to its label first. The copy tooltip is overwritten after the
    // loop to add the platform's copy shortcut, so this order matters.
    for (VerseActionButton *button : {m_copy, m_bookmark, m_color, m_addToNote})
        button->setToolTip(button->text());
    // The shortcut that does the same from the keyboard.
    m_copy->setToolTip(QStringLiteral("%1 (%2)").arg(copy.copyVerse(),
                                                     QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText)));
}

void VerseActionBar::paintEvent(QPaintEvent *)
{
    // A raised surface: a soft shadow along the top edge, then the surface colour.
    const ThemeData &theme = themeOf(this);
    QPainter painter(this);
    for (int i = 0; i < kShadowHeight; ++i) {
        QColor shadow(Qt::black);
        // Alpha grows towards the surface: about 0.033, 0.067 and 0.10 for rows 0 to 2. It is
        // doubled on a dark theme, where a light shadow would not show.
        shadow.setAlphaF(0.10 * (i + 1) / kShadowHeight * (theme.brightness == Brightness::dark ? 2.0 : 1.0));
        painter.fillRect(QRect(0, i, width(), 1), shadow);
    }
    painter.fillRect(rect().adjusted(0, kShadowHeight, 0, 0), argbColor(theme.colors.surface));
    // The divider is drawn after the surface fill, over the surface's first row, so the fill does
    // not cover it.
    painter.fillRect(QRect(0, kShadowHeight, width(), 1), argbColor(theme.divider.color));
}

} // namespace ostrel
