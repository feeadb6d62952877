/*
 * Draws one tab's control in three modes. Compact is an icon in a 48 square, bar is an icon pill
 * over one elided label line, and rail is an icon pill over at most two wrapped label lines.
 * Selection picks the filled glyph, the indicator fill and the selected label style; hover, press
 * and focus add a wash or a ring on the pill. The label font follows the capped text scale, and
 * the rail shrinks it when a word would not fit. The size hints use the same pill and line metrics
 * that paintEvent draws with.
 */
#include "app/screens/home/nav_destination_button.h"

#include "app/theme/app_theme.h"
#include "app/theme/text_scale_scope.h"
#include "app/theme/theme_applier.h"
#include "app/widgets/kit/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace ostrel {

namespace {

constexpr int kIndicatorHeight = 32;
constexpr int kRailIndicatorWidth = 56;
constexpr int kBarIndicatorWidth = 64;
constexpr int kCompactSide = 48;
constexpr int kLabelGap = 4;

// The label's lines, at most `maxLines`, the last cut with an ellipsis when the text goes on.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    // Breaks between words where it can, and inside a word only when that word alone is wider than
    // the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int start = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // When the next line would be the last allowed, the rest of the text from start goes on
        // it, whitespace simplified and elided; with maxLines 2, line one is kept and everything
        // after it is elided.
        if (lines.size() == maxLines - 1) {
            const QFontMetrics metrics(font);
            lines << metrics.elidedText(text.mid(start).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        // start tracks where the text not yet placed begins, for the final elided line.
        start = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return lines;
}

} // namespace

NavDestinationButton::NavDestinationButton(const HomeDestination &destination, Mode mode, QWidget *parent)
    : KitButton(parent), m_destination(destination), m_mode(mode)
{
    // The object name is the tab's navigation key, such as "nav-bible".
    setObjectName(homeTabKey(destination.tab));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    refresh();
    // A theme change only repaints; a text-scale change also alters the size hints, so geometry is
    // updated as well.
    ThemeScope::depend(this, [this](const ThemeData &) { update(); });
    TextScaleScope::depend(this, [this](const TextScale &) {
        updateGeometry();
        update();
    });
}

void NavDestinationButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    refresh();
    update();
}

void NavDestinationButton::setDestination(const HomeDestination &destination)
{
    m_destination = destination;
    refresh();
    // A new label can change the line count the size hints depend on.
    updateGeometry();
    update();
}

void NavDestinationButton::refresh()
{
    setText(m_destination.label);
    setAccessibleName(m_destination.label);
    // The rail shows its labels; elsewhere the label is (also) the tooltip.
    setToolTip(m_mode == Mode::rail ? QString() : m_destination.label);
}

double NavDestinationButton::labelScale() const
{
    // The cap holds in every mode.
    const double scale = std::min(textScaleOf(this), kMaxTextScale);
    if (m_mode != Mode::rail)
        return scale;
    // The rail's labels wrap between words, never inside one ("Bookmark" over "s"): a label
    // whose longest word is wider than the rail is drawn smaller, down to the unscaled size.
    const QFontMetricsF metrics(themeOf(this).navigationRail.selectedLabel.font(scale)); // the wider weight
    double widest = 0;
    for (const QString &word : m_destination.label.split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    if (widest <= kRailLabelWidth)
        return scale;
    // Shrinks so the widest word fits in kRailLabelWidth - 1, but not below min(1, scale): at
    // scale 1.5, a word 1.2 times the rail width gives about 1.25, while a word twice as wide
    // gives about 0.75 and is lifted to 1.0.
    return std::max(std::min(1.0, scale), scale * (kRailLabelWidth - 1) / widest);
}

QStringList NavDestinationButton::labelLines() const
{
    if (m_mode == Mode::compact)
        return {};
    if (m_mode == Mode::bar)
        return {QFontMetrics(labelFont()).elidedText(m_destination.label, Qt::ElideRight, width() - 4)};
    return wrappedLines(m_destination.label, labelFont(), std::min(kRailLabelWidth, width()), 2);
}

QFont NavDestinationButton::labelFont() const
{
    const ThemeData &theme = themeOf(this);
    const TextStyle &style = m_mode == Mode::bar
                                 ? (m_selected ? theme.navigationBar.selectedLabel : theme.navigationBar.unselectedLabel)
                                 : (m_selected ? theme.navigationRail.selectedLabel : theme.navigationRail.unselectedLabel);
    return style.font(labelScale());
}

int NavDestinationButton::labelLineHeight() const
{
    return QFontMetrics(labelFont()).height();
}

int NavDestinationButton::railLabelLines() const
{
    if (m_mode != Mode::rail)
        return 1;
    // Counts lines at the full kRailLabelWidth rather than the current width; an empty label still
    // reserves one line.
    return int(std::max<qsizetype>(1, wrappedLines(m_destination.label, labelFont(), kRailLabelWidth, 2).size()));
}

QSize NavDestinationButton::sizeHint() const
{
    switch (m_mode) {
    case Mode::compact:
        return {kCompactSide, kCompactSide};
    case Mode::bar: {
        // The theme's bar height, or more if 12 above + 32 pill + 4 gap + one line + 8 below needs
        // it; a 16 px line gives 72.
        const int height = std::max(int(themeOf(this).navigationBar.height),
                                    12 + kIndicatorHeight + kLabelGap + labelLineHeight() + 8);
        return {kBarIndicatorWidth + 8, height};
    }
    case Mode::rail:
        break;
    }
    // Rail: 88 wide and 4 + 32 + 4 + lines × line height + 12 tall; two 16 px lines give 84.
    return {88, 4 + kIndicatorHeight + kLabelGap + railLabelLines() * labelLineHeight() + 12};
}

QSize NavDestinationButton::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // A bar button may narrow to 48 while keeping its height, so the tabs can share a narrow bar.
    return m_mode == Mode::bar ? QSize(kCompactSide, hint.height()) : hint;
}

QRect NavDestinationButton::indicatorRect() const
{
    switch (m_mode) {
    case Mode::compact:
        return rect().adjusted(2, 2, -2, -2);
    case Mode::bar: {
        // A narrow bar button shrinks the pill to keep 4 px on each side: a 60-wide button gets a
        // 52-wide pill at x 4.
        const int width = std::min(kBarIndicatorWidth, this->width() - 8);
        return {(this->width() - width) / 2, 12, width, kIndicatorHeight};
    }
    case Mode::rail:
        break;
    }
    return {(width() - kRailIndicatorWidth) / 2, 4, kRailIndicatorWidth, kIndicatorHeight};
}

void NavDestinationButton::paintEvent(QPaintEvent *)
{
    const ThemeData &theme = themeOf(this);
    const bool bar = m_mode == Mode::bar;
    const qint64 indicator = bar ? theme.navigationBar.indicator : theme.navigationRail.indicator;
    const qint64 selectedIcon = bar ? theme.navigationBar.selectedIcon : theme.navigationRail.selectedIcon;
    const qint64 unselectedIcon = bar ? theme.navigationBar.unselectedIcon : theme.navigationRail.unselectedIcon;
    const double iconSize = bar ? theme.navigationBar.iconSize : theme.navigationRail.iconSize;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect pill = indicatorRect();
    // Compact squares get 12 px corners; pills are rounded at half their height, 16 for the
    // 32-high pill.
    const double radius = m_mode == Mode::compact ? 12.0 : pill.height() / 2.0;
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(indicator));
        painter.drawRoundedRect(pill, radius, radius);
    }
    // Drawn over the selected fill: an onSurface wash at 0.12 alpha while pressed, 0.08 while
    // hovered; then a 2 px focus ring just outside the pill.
    if (hovered() || isDown()) {
        QColor wash = argbColor(theme.colors.onSurface);
        wash.setAlphaF(isDown() ? 0.12 : 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wash);
        painter.drawRoundedRect(pill, radius, radius);
    }
    if (hasFocus()) {
        painter.setPen(QPen(argbColor(theme.colors.primary), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(pill).adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }

    painter.setFont(materialIconFont(iconSize));
    painter.setPen(argbColor(m_selected ? selectedIcon : unselectedIcon));
    // The glyph name is drawn as text in the icon font, centred in the pill.
    painter.drawText(pill, Qt::AlignCenter, m_selected ? m_destination.selectedIcon : m_destination.icon);

    if (m_mode == Mode::compact)
        return;
    const QFont font = labelFont();
    painter.setFont(font);
    const ThemeData &t = theme;
    const TextStyle &style = bar ? (m_selected ? t.navigationBar.selectedLabel : t.navigationBar.unselectedLabel)
                                 : (m_selected ? t.navigationRail.selectedLabel : t.navigationRail.unselectedLabel);
    painter.setPen(style.qcolor());
    const int lineHeight = labelLineHeight();
    // Labels start 4 px below the pill; QRect::bottom is the last pixel row inside, hence the + 1.
    int top = pill.bottom() + 1 + kLabelGap;
    if (bar) {
        painter.drawText(QRect(2, top, width() - 4, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         labelLines().value(0));
        return;
    }
    const int labelWidth = std::min(kRailLabelWidth, width());
    const int left = (width() - labelWidth) / 2;
    // Rail lines stack downward one line height apart, each centred in a label column of at most
    // kRailLabelWidth.
    for (const QString &line : labelLines()) {
        painter.drawText(QRect(left, top, labelWidth, lineHeight), Qt::AlignHCenter | Qt::AlignTop, line);
        top += lineHeight;
    }
}

} // namespace ostrel
