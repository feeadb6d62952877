#include "app/theme/theme_roles.h"

#include "app/theme/theme_applier.h"

#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QVariant>

#include <cstring>

namespace ostrel {

namespace {

using PickStyle = const TextStyle &(*)(const ThemeData &);

struct NamedStyle {
    const char *name;
    PickStyle pick;
};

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

template <std::size_t N>
PickStyle pickNamed(const NamedStyle (&table)[N], const char *name)
{
    for (const NamedStyle &entry : table) {
        if (name && std::strcmp(entry.name, name) == 0)
            return entry.pick;
    }
    return nullptr;
}

// Where a widget's text style comes from: its role or its text-style role.
enum class StyleSource { role, textStyle };

// Keeps the widget's font and text colour on one text style of the theme in force, at the
// text scale in force.
class TextStyleFollower : public QObject {
public:
    TextStyleFollower(QWidget *widget, PickStyle pick, StyleSource source, bool title)
        : QObject(widget), m_widget(widget)
    {
        setObjectName(QStringLiteral("ostrel-text-style"));
        set(pick, source, title);
        QPointer<TextStyleFollower> self(this);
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
        return widget->findChild<TextStyleFollower *>(QStringLiteral("ostrel-text-style"), Qt::FindDirectChildrenOnly);
    }

    void set(PickStyle pick, StyleSource source, bool title)
    {
        m_pick = pick;
        m_source = source;
        m_title = title;
        refresh();
    }

    StyleSource source() const { return m_source; }

private:
    void refresh()
    {
        const ThemeData &theme = themeOf(m_widget);
        const TextStyle &style = m_pick(theme);
        const QFont font = style.font(textScaleOf(m_widget));
        if (m_widget->font() != font)
            m_widget->setFont(font);
        QPalette palette = m_widget->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, style.qcolor());
            palette.setColor(group, QPalette::Text, style.qcolor());
        }
        if (palette != m_widget->palette())
            m_widget->setPalette(palette);
        if (auto *label = qobject_cast<QLabel *>(m_widget); label && m_title)
            label->setAlignment(theme.topBar.centerTitle ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    }

    QWidget *m_widget;
    PickStyle m_pick = nullptr;
    StyleSource m_source = StyleSource::role;
    bool m_title = false;
};

// A new style from a source replaces the widget's style; no style from a source ends only
// what that source set.
void followTextStyle(QWidget *widget, PickStyle pick, StyleSource source, bool title = false)
{
    TextStyleFollower *follower = TextStyleFollower::of(widget);
    if (!pick) {
        if (follower && follower->source() == source)
            delete follower;
        return;
    }
    if (follower)
        follower->set(pick, source, title);
    else
        new TextStyleFollower(widget, pick, source, title);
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
    widget->setAttribute(Qt::WA_StyledBackground, true);
    setStyledProperty(widget, kThemeRoleProperty, role);
    followTextStyle(widget, pickNamed(kRoleStyles, role), StyleSource::role,
                    std::strcmp(role, ThemeRole::topBarTitle) == 0);
}

void setTextStyleRole(QWidget *widget, const char *style)
{
    if (!widget)
        return;
    setStyledProperty(widget, kTextStyleProperty, style);
    followTextStyle(widget, pickNamed(kTextStyles, style), StyleSource::textStyle);
}

} // namespace ostrel
