/*
 * Gives widgets a theme role or a text-style role as a dynamic property the style sheet matches,
 * and keeps their font and text colour on one style of the theme. Role names map to style picks
 * through two tables. A TextStyleFollower, a named QObject child of the widget, holds one pick at
 * a time and refreshes when ThemeScope or TextScaleScope changes. Each call to setThemeRole,
 * setTextStyleRole or followTextStyle replaces the follower's pick. Given no pick, it removes the
 * follower, but only when the same source set it.
 */
#include "app/theme/theme_roles.h"

#include "app/theme/theme_applier.h"

#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QVariant>

#include <algorithm>
#include <cstring>

namespace ostrel {

namespace {

using PickStyle = const TextStyle &(*)(const ThemeData &);

// A role name paired with the accessor that picks its style from a ThemeData.
struct NamedStyle {
    const char *name;
    PickStyle pick;
};

// Text-style roles; a name not in the table gives no pick, which ends the style that this source
// set.
constexpr NamedStyle kTextStyles[] = {
    {TextStyleRole::displayLarge, [](const ThemeData &t) -> const TextStyle & { return t.text.displayLarge; }},
    {TextStyleRole::displayMedium, [](const ThemeData &t) -> const TextStyle & { return t.text.displayMedium; }},
    {TextStyleRole::headlineLarge, [](const ThemeData &t) -> const TextStyle & { return t.text.headlineLarge; }},
    {TextStyleRole::headlineMedium, [](const ThemeData &t) -> const TextStyle & { return t.text.headlineMedium; }},
    {TextStyleRole::titleLarge, [](const ThemeData &t) -> const TextStyle & { return t.text.titleLarge; }},
    {TextStyleRole::titleMedium, [](const ThemeData &t) -> const TextStyle & { return t.text.titleMedium; }},
    {TextStyleRole::bodyLarge, [](const ThemeData &t) -> const TextStyle & { return t.text.bodyLarge; }},
    {TextStyleRole::bodyMedium, [](const ThemeData &t) -> const TextStyle & { return t.text.bodyMedium; }},
    {TextStyleRole::bodySmall, [](const ThemeData &t) -> const TextStyle & { return t.text.bodySmall; }},
    {TextStyleRole::labelLarge, [](const ThemeData &t) -> const TextStyle & { return t.text.labelLarge; }},
};

// The roles whose text has a style of its own.
constexpr NamedStyle kRoleStyles[] = {
    {ThemeRole::topBarTitle, [](const ThemeData &t) -> const TextStyle & { return t.topBar.titleStyle; }},
    {ThemeRole::dialogTitle, [](const ThemeData &t) -> const TextStyle & { return t.text.headlineMedium; }},
};

// Matches by string contents, not by pointer; a null name matches nothing and gives a null pick.
template <std::size_t N>
PickStyle pickNamed(const NamedStyle (&table)[N], const char *name)
{
    for (const NamedStyle &entry : table) {
        if (name && std::strcmp(entry.name, name) == 0)
            return entry.pick;
    }
    return nullptr;
}

// Where a widget's text style comes from: its role, its text-style role, or its own pick.
enum class StyleSource { role, textStyle, own };

// Keeps the widget's font and text colour on one text style of the theme in force, at the
// text scale in force (held under a cap).
class TextStyleFollower : public QObject {
public:
    // Parented to the widget, so it is deleted with it; set refreshes once here, so the widget has
    // its style before any scope change.
    TextStyleFollower(QWidget *widget, PickTextStyle pick, StyleSource source, bool title, double maxScale)
        : QObject(widget), m_widget(widget)
    {
        setObjectName(QStringLiteral("ostrel-text-style"));
        set(std::move(pick), source, title, maxScale);
        QPointer<TextStyleFollower> self(this);
        // The follower may be deleted by followStyle before a scope calls back; the QPointer then
        // reads null and the callback does nothing.
        ThemeScope::depend(widget, [self](const ThemeData &) {
            if (self)
                self->refresh();
        });
        TextScaleScope::depend(widget, [self](const TextScale &) {
            if (self)
                self->refresh();
        });
    }

    static TextStyleFollower *of(QWidget *widget)
    {
        // Searched among direct children only, so a follower that belongs to a child widget is
        // never taken for this widget's.
        return widget->findChild<TextStyleFollower *>(QStringLiteral("ostrel-text-style"), Qt::FindDirectChildrenOnly);
    }

    void set(PickTextStyle pick, StyleSource source, bool title, double maxScale)
    {
        m_pick = std::move(pick);
        m_source = source;
        m_title = title;
        m_maxScale = maxScale;
        refresh();
    }

    StyleSource source() const { return m_source; }

private:
    void refresh()
    {
        const ThemeData &theme = themeOf(m_widget);
        // The scale in force, capped: with 1.5 in force and a cap of 1.2, text grows only to 1.2
        // times its size.
        setWidgetTextStyle(m_widget, m_pick(theme), std::min(textScaleOf(m_widget), m_maxScale));
        // Only a title label follows the theme's top-bar alignment; other widgets keep theirs.
        if (auto *label = qobject_cast<QLabel *>(m_widget); label && m_title)
            label->setAlignment(theme.topBar.centerTitle ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }

    QWidget *m_widget;
    PickTextStyle m_pick;
    StyleSource m_source = StyleSource::role;
    bool m_title = false;
    double m_maxScale = kAnyTextScale;
};

// A new style from a source replaces the widget's style; no style from a source ends only
// what that source set.
void followStyle(QWidget *widget, PickTextStyle pick, StyleSource source, bool title = false,
                 double maxScale = kAnyTextScale)
{
    TextStyleFollower *follower = TextStyleFollower::of(widget);
    if (!pick) {
        // Only the source that set the follower may end it: clearing a text-style role leaves a
        // style set by a theme role, while a new pick from any source takes over.
        if (follower && follower->source() == source)
            delete follower;
        return;
    }
    if (follower)
        follower->set(std::move(pick), source, title, maxScale);
    else
        new TextStyleFollower(widget, std::move(pick), source, title, maxScale);
}

// A named style as a pick, or none.
PickTextStyle picked(PickStyle pick)
{
    if (!pick)
        return {};
    // Wraps the function pointer in a PickTextStyle; the empty one returned above is what
    // followStyle treats as no style.
    return [pick](const ThemeData &theme) { return pick(theme); };
}

void setStyledProperty(QWidget *widget, const char *name, const char *value)
{
    widget->setProperty(name, QString::fromLatin1(value));
    // Property selectors are matched when the widget is polished: a widget polished before
    // it took the role is polished again. An unpolished one is matched when it first shows.
    if (widget->testAttribute(Qt::WA_WState_Polished) && widget->style()) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    widget->update();
}

} // namespace

void setThemeRole(QWidget *widget, const char *role)
{
    if (!widget)
        return;
    // Lets the sheet's background rules paint a plain QWidget that carries the role.
    widget->setAttribute(Qt::WA_StyledBackground, true);
    setStyledProperty(widget, kThemeRoleProperty, role);
    // Roles missing from kRoleStyles give no pick, ending a style the role source set; the last
    // argument marks a top-bar title, whose alignment then follows the theme.
    followStyle(widget, picked(pickNamed(kRoleStyles, role)), StyleSource::role,
                std::strcmp(role, ThemeRole::topBarTitle) == 0);
}

void followTextStyle(QWidget *widget, PickTextStyle pick, double maxScale)
{
    if (widget)
        followStyle(widget, std::move(pick), StyleSource::own, false, maxScale);
}

void setWidgetTextStyle(QWidget *widget, const TextStyle &style, double scale)
{
    const QFont font = style.font(scale);
    // Comparing first means a refresh with the same theme and scale sends the widget no font or
    // palette change.
    if (widget->font() != font)
        widget->setFont(font);
    QPalette palette = widget->palette();
    // The Disabled group is left alone, so disabled text keeps the palette's own disabled colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, style.qcolor());
        palette.setColor(group, QPalette::Text, style.qcolor());
    }
    if (palette != widget->palette())
        widget->setPalette(palette);
}

void setTextStyleRole(QWidget *widget, const char *style)
{
    if (!widget)
        return;
    // Also repolishes an already polished widget, so rules keyed on the text-style property apply
    // at once.
    setStyledProperty(widget, kTextStyleProperty, style);
    followStyle(widget, picked(pickNamed(kTextStyles, style)), StyleSource::textStyle);
}

} // namespace ostrel
