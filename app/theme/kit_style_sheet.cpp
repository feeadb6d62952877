/*
 * Builds the widget style sheet for one theme. kitStyleSheet passes a single Sheet through five
 * rule groups (buttons, chips, inputs, sliders, surfaces), and Sheet scopes every selector under
 * the theme's window marker, so one brightness's text matches only widgets below an ancestor
 * marked with that brightness. The colour helpers turn the theme's ARGB numbers into CSS colours,
 * and fade or blend them for the hover, press and disabled states. isKitStyled reports whether a
 * widget is one of the exact classes these rules select or carries a role property.
 */
#include "app/theme/kit_style_sheet.h"

#include "app/theme/focus_ring.h"
#include "app/theme/theme_roles.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QStringList>
#include <QToolButton>

#include <algorithm>

namespace ostrel {

namespace {

// Tap targets are at least this high (and icon buttons this wide).
constexpr int kTapTarget = 44;

QString css(qint64 argb)
{
    // Opaque colours come out as #rrggbb. Any other alpha is written as rgba() with alpha as a 0
    // to 255 integer.
    const QColor c = argbColor(argb);
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The colour at a share of opacity, for hover, press and disabled states.
QString css(qint64 argb, double opacity)
{
    // The opacity is scaled to 0 to 255 and clamped, and then it replaces the top byte whatever
    // alpha argb had. For example, opacity 0.08 gives qRound64(20.4) = 20, so 0xFF112233 becomes
    // 0x14112233.
    const qint64 alpha = std::clamp<qint64>(qRound64(255 * opacity), 0, 255);
    return css((argb & 0x00FFFFFF) | (alpha << 24));
}

// `base` with `share` of `over` mixed in, opaque: the hovered or pressed look of a filled shape.
QString mixed(qint64 base, qint64 over, double share)
{
    const QColor b = argbColor(base);
    const QColor o = argbColor(over);
    // This is a straight per-channel mix of the sRGB values that ignores both alphas. With share
    // 0.08, a red of 1.0 under an overlay red of 0.0 becomes 0.92. fromRgbF leaves alpha at 1, so
    // name() gives an opaque #rrggbb.
    return QColor::fromRgbF(b.redF() * (1 - share) + o.redF() * share, b.greenF() * (1 - share) + o.greenF() * share,
                            b.blueF() * (1 - share) + o.blueF() * share)
        .name();
}

QString px(double value)
{
    // Writes up to six significant digits without trailing zeros, so 1 gives "1px" and 1.5 gives
    // "1.5px".
    return QString::number(value, 'g', 6) + QStringLiteral("px");
}

QString role(const char *name, const char *type = "*")
{
    // Selects widgets of the given type whose ostrelRole property equals name. With the default
    // type "*" it matches a widget of any class with that role.
    return QStringLiteral("%1[ostrelRole=\"%2\"]").arg(QLatin1String(type), QLatin1String(name));
}

// Writes rules under one theme's window marker.
class Sheet {
public:
    // The trailing space makes the prefix a descendant selector. A widget matches only when some
    // ancestor's kThemeMarker property holds this brightness's marker text.
    explicit Sheet(Brightness brightness)
        : m_prefix(QStringLiteral("*[%1=\"%2\"] ").arg(QLatin1String(kThemeMarker), themeMarker(brightness)))
    {
    }

    void rule(const QStringList &selectors, const QString &body)
    {
        // Each selector gets the prefix on its own. In a comma-separated group, a prefix added
        // only at the front would scope just the first entry.
        QStringList scoped;
        for (const QString &selector : selectors)
            scoped << m_prefix + selector;
        m_text += scoped.join(QStringLiteral(", ")) + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
    }
    void rule(const QString &selector, const QString &body) { rule(QStringList{selector}, body); }

    QString text() const { return m_text; }

private:
    QString m_prefix;
    QString m_text;
};

void buttonRules(Sheet &s, const ThemeData &t)
{
    // The leading dot in .QPushButton and .QToolButton matches only that exact class and skips
    // subclasses. The bare names in the outline rule match subclasses too.
    const ColorSchemeData &c = t.colors;
    // The base style's own focus mark (a tinted box after a Tab) is not the kit's: push buttons
    // draw the shared ring themselves (kit_button.h), icon buttons and chips take it below.
    s.rule(QStringList{QStringLiteral("QPushButton"), QStringLiteral("QToolButton")}, QStringLiteral("outline: none;"));
    // A plain push button is a text button. Role buttons restate every state they change,
    // since the plain button's state rules outrank a role's bare rule.
    const QString text = QStringLiteral(".QPushButton");
    // The radius is half the 44 px minimum height, so a button at its minimum is a full pill: a 22
    // px radius on a 44 px box.
    s.rule(text, QStringLiteral("background: transparent; color: %1; border: none; border-radius: %2px; "
                                "padding: 0px 12px; min-height: %3px; font-weight: 500;")
                     .arg(css(t.textButton.foreground))
                     .arg(kTapTarget / 2)
                     .arg(kTapTarget));
    // Hover and press lay primary over the transparent background at 8% and 12% opacity. Disabled
    // changes only the text, to onSurface at 38%.
    s.rule(text + QStringLiteral(":hover"), QStringLiteral("background: %1;").arg(css(c.primary, 0.08)));
    s.rule(text + QStringLiteral(":pressed"), QStringLiteral("background: %1;").arg(css(c.primary, 0.12)));
    s.rule(text + QStringLiteral(":disabled"), QStringLiteral("color: %1;").arg(css(c.onSurface, 0.38)));

    const QString filled = role(ThemeRole::filledButton, "QPushButton");
    const FilledButtonTheme &f = t.filledButton;
    s.rule(filled, QStringLiteral("background: %1; color: %2; border: none; border-radius: %3; padding: 0px 24px;")
                       .arg(css(f.background), css(f.foreground), px(f.radius)));
    // Filled shapes blend their foreground into the fill instead of laying a translucent colour
    // over it, so the fill stays opaque: 8% on hover and 12% on press.
    s.rule(filled + QStringLiteral(":hover"),
           QStringLiteral("background: %1;").arg(mixed(f.background, f.foreground, 0.08)));
    s.rule(filled + QStringLiteral(":pressed"),
           QStringLiteral("background: %1;").arg(mixed(f.background, f.foreground, 0.12)));
    // A disabled filled button drops its theme colours for onSurface at 12% fill and 38% text. The
    // error button below uses the same pair.
    s.rule(filled + QStringLiteral(":disabled"),
           QStringLiteral("background: %1; color: %2;").arg(css(c.onSurface, 0.12), css(c.onSurface, 0.38)));

    const QString outlined = role(ThemeRole::outlinedButton, "QPushButton");
    const OutlinedButtonTheme &o = t.outlinedButton;
    s.rule(outlined, QStringLiteral("background: transparent; color: %1; border: %2 solid %3; border-radius: %4; "
                                    "padding: 0px 24px;")
                         .arg(css(o.foreground), px(o.borderWidth), css(o.borderColor), px(o.radius)));
    s.rule(outlined + QStringLiteral(":hover"), QStringLiteral("background: %1;").arg(css(o.foreground, 0.08)));
    s.rule(outlined + QStringLiteral(":pressed"), QStringLiteral("background: %1;").arg(css(o.foreground, 0.12)));
    // This changes only border-color, so the outlined width set above stays and the disabled
    // button keeps its size.
    s.rule(outlined + QStringLiteral(":disabled"),
           QStringLiteral("color: %1; border-color: %2;").arg(css(c.onSurface, 0.38), css(c.onSurface, 0.12)));

    const QString danger = role(ThemeRole::errorButton, "QPushButton");
    // The error button has no theme block of its own. It takes its colours from the scheme's error
    // pair and reuses the filled button's radius.
    s.rule(danger, QStringLiteral("background: %1; color: %2; border: none; border-radius: %3; padding: 0px 24px;")
                       .arg(css(c.error), css(c.onError), px(f.radius)));
    s.rule(danger + QStringLiteral(":hover"), QStringLiteral("background: %1;").arg(mixed(c.error, c.onError, 0.08)));
    s.rule(danger + QStringLiteral(":pressed"), QStringLiteral("background: %1;").arg(mixed(c.error, c.onError, 0.12)));
    s.rule(danger + QStringLiteral(":disabled"),
           QStringLiteral("background: %1; color: %2;").arg(css(c.onSurface, 0.12), css(c.onSurface, 0.38)));

    const QString dangerText = role(ThemeRole::errorTextButton, "QPushButton");
    // Only colour, background and border are set here. When the widget is exactly a QPushButton,
    // the .QPushButton rule still gives it its radius, padding and minimum height.
    s.rule(dangerText, QStringLiteral("background: transparent; color: %1; border: none;").arg(css(c.error)));
    s.rule(dangerText + QStringLiteral(":hover"), QStringLiteral("background: %1;").arg(css(c.error, 0.08)));
    s.rule(dangerText + QStringLiteral(":pressed"), QStringLiteral("background: %1;").arg(css(c.error, 0.12)));
    s.rule(dangerText + QStringLiteral(":disabled"), QStringLiteral("color: %1;").arg(css(c.onSurface, 0.38)));

    const QString fab = role(ThemeRole::fab, "QPushButton");
    // A 56 px square minimum with a 16 px corner radius and no padding. The hover and press shades
    // blend the FAB's own pair, like the filled button.
    s.rule(fab, QStringLiteral("background: %1; color: %2; border: none; border-radius: 16px; "
                               "min-width: 56px; min-height: 56px; padding: 0px;")
                    .arg(css(t.fab.background), css(t.fab.foreground)));
    s.rule(fab + QStringLiteral(":hover"),
           QStringLiteral("background: %1;").arg(mixed(t.fab.background, t.fab.foreground, 0.08)));
    s.rule(fab + QStringLiteral(":pressed"),
           QStringLiteral("background: %1;").arg(mixed(t.fab.background, t.fab.foreground, 0.12)));

    // Icon buttons: a 24 px icon (or a short label) in a 44 px target.
    const QString tool = QStringLiteral(".QToolButton");
    // (44 - 24) / 2 = 10 px on every side, so a 24 px icon fills the 44 px target exactly.
    const int toolPad = (kTapTarget - 24) / 2;
    s.rule(tool, QStringLiteral("background: transparent; border: none; border-radius: %1px; padding: %2px; "
                                "min-width: 24px; min-height: 24px; color: %3;")
                     .arg(kTapTarget / 2)
                     .arg(toolPad)
                     .arg(css(c.onSurfaceVariant)));
    // Icon buttons take the focus by Tab only: a focused one shows where the keyboard is, with
    // a ring (focus_ring.h) that the hover shade does not look like.
    s.rule(tool + QStringLiteral(":hover"), QStringLiteral("background: %1;").arg(css(c.onSurface, 0.08)));
    // Focus adds a border of kFocusRingWidth in primary and takes the same width out of the
    // padding (10 - 2 = 8). The outer box stays 44 px, so nothing shifts when focus arrives.
    s.rule(tool + QStringLiteral(":focus"), QStringLiteral("border: %1px solid %2; padding: %3px;")
                                                .arg(int(kFocusRingWidth))
                                                .arg(css(c.primary))
                                                .arg(toolPad - int(kFocusRingWidth)));
    s.rule(tool + QStringLiteral(":pressed"), QStringLiteral("background: %1;").arg(css(c.onSurface, 0.12)));
    s.rule(tool + QStringLiteral(":disabled"), QStringLiteral("color: %1;").arg(css(c.onSurface, 0.38)));
}

void chipRules(Sheet &s, const ThemeData &t)
{
    // 32 high to the eye; the margin above and below belongs to the tap target (Chip takes
    // presses there too).
    const int visible = 32;
    // The 44 px target minus the 32 px visible chip leaves (44 - 32) / 2 = 6 px of margin above
    // and below.
    const int margin = (kTapTarget - visible) / 2;
    const QString chip = role(ThemeRole::chip, "QPushButton");
    const ChipTheme &ch = t.chip;
    // Min and max height are both 30 px. With the 1 px border on top and bottom, the visible box
    // is exactly 32 px and never stretches.
    s.rule(chip, QStringLiteral("background: transparent; color: %1; border: 1px solid %2; border-radius: %3; "
                                "margin: %4px 0px; padding: 0px 12px; min-height: %5px; max-height: %5px; "
                                "font-weight: 500;")
                     .arg(css(ch.foreground), css(ch.border), px(ch.radius))
                     .arg(margin)
                     .arg(visible - 2));
    s.rule(chip + QStringLiteral(":hover"), QStringLiteral("background: %1;").arg(css(t.colors.onSurface, 0.08)));
    // A checked chip paints its border in the fill colour so the outline vanishes, and it narrows
    // the left padding from 12 to 8 px.
    s.rule(chip + QStringLiteral(":checked"), QStringLiteral("background: %1; color: %2; border-color: %1; padding-left: 8px;")
                                                  .arg(css(ch.selectedBackground), css(ch.selectedForeground)));
    // The focus ring (focus_ring.h) in place of the 1 px border; the chip keeps its size.
    const int ring = int(kFocusRingWidth);
    // With ring = 2, each side's border grows by 1 px, so the side padding falls from 12 to 11 and
    // the height limits from 30 to 28. That keeps 28 + 2 * 2 = 32, the same visible size as at
    // rest.
    s.rule(chip + QStringLiteral(":focus"), QStringLiteral("border: %1px solid %2; padding: 0px %3px; min-height: %4px; "
                                                           "max-height: %4px;")
                                                .arg(ring)
                                                .arg(css(t.colors.primary))
                                                .arg(12 - (ring - 1))
                                                .arg(visible - 2 * ring));
    // A checked, focused chip needs both changes at once: 8 - (2 - 1) = 7 px of left padding, so
    // the wider border does not push its content.
    s.rule(chip + QStringLiteral(":checked:focus"), QStringLiteral("padding-left: %1px;").arg(8 - (ring - 1)));
    s.rule(chip + QStringLiteral(":disabled"), QStringLiteral("color: %1; border-color: %2;")
                                                   .arg(css(t.colors.onSurface, 0.38), css(t.colors.onSurface, 0.12)));
}

// Line edits, and any text editor that asks for the input look with the "input" role.
void inputRules(Sheet &s, const ThemeData &t)
{
    const InputTheme &in = t.input;
    const QStringList fields{QStringLiteral(".QLineEdit"), role(ThemeRole::input)};
    // Appends one pseudo-state to both the exact QLineEdit class and the input role, so both kinds
    // get the same state rules.
    const auto states = [&fields](const char *state) {
        QStringList out;
        for (const QString &field : fields)
            out << field + QLatin1String(state);
        return out;
    };
    const int pad = 12;
    // The border width is taken out of the padding so the text stays in place when the focus
    // border is thicker. For example, 1 and 2 px borders give 11 and 10 px across, and 9 and 8 px
    // down. int() drops any fraction of a width.
    const int restPad = pad - int(in.enabledBorderWidth);
    const int focusPad = pad - int(in.focusedBorderWidth);
    // The selection colours follow primary and onPrimary, so selected text matches the theme in
    // both brightnesses.
    s.rule(fields, QStringLiteral("background: %1; color: %2; border: %3 solid %4; border-radius: %5; "
                                  "padding: %6px %7px; min-height: 24px; selection-background-color: %8; "
                                  "selection-color: %9;")
                       .arg(css(in.fillColor), css(t.colors.onSurface), px(in.enabledBorderWidth),
                            css(in.enabledBorderColor), px(in.radius))
                       .arg(restPad - 2)
                       .arg(restPad)
                       .arg(css(t.colors.primary), css(t.colors.onPrimary)));
    s.rule(states(":focus"), QStringLiteral("border: %1 solid %2; padding: %3px %4px;")
                                 .arg(px(in.focusedBorderWidth), css(in.focusedBorderColor))
                                 .arg(focusPad - 2)
                                 .arg(focusPad));
    // A disabled field keeps its border width but paints it transparent, so its size stays while
    // the outline disappears.
    s.rule(states(":disabled"),
           QStringLiteral("border-color: transparent; color: %1;").arg(css(t.colors.onSurface, 0.38)));
}

void sliderRules(Sheet &s, const ThemeData &t)
{
    const SliderTheme &sl = t.slider;
    // Only horizontal sliders are styled. The minimum height keeps a 44 px target around the 4 px
    // groove.
    s.rule(QStringLiteral(".QSlider:horizontal"), QStringLiteral("min-height: %1px;").arg(kTapTarget));
    s.rule(QStringLiteral(".QSlider::groove:horizontal"),
           QStringLiteral("height: 4px; background: %1; border-radius: 2px;").arg(css(sl.inactiveTrack)));
    s.rule(QStringLiteral(".QSlider::sub-page:horizontal"),
           QStringLiteral("height: 4px; background: %1; border-radius: 2px;").arg(css(sl.activeTrack)));
    // The -8 px vertical margin centres the 20 px handle on the 4 px groove: (20 - 4) / 2 = 8 px
    // of overhang on each side.
    s.rule(QStringLiteral(".QSlider::handle:horizontal"),
           QStringLiteral("background: %1; width: 20px; height: 20px; margin: -8px 0px; border-radius: 10px;")
               .arg(css(sl.thumb)));
    // Hover rings the handle with a 6 px overlay border and grows every margin and the radius by 6
    // (-8 - 6 = -14, 0 - 6 = -6, 10 + 6 = 16). The handle's centre and round shape stay put.
    s.rule(QStringLiteral(".QSlider::handle:horizontal:hover"),
           QStringLiteral("border: 6px solid %1; margin: -14px -6px; border-radius: 16px;").arg(css(sl.overlay)));
}

// The sheet's and the dialog's own colours stay; an edge, where the theme has one, outlines them.
QString edge(const ModalTheme &m, bool top, bool bottom)
{
    // When m.edge tests false, every border is removed. Otherwise the sides always get the line,
    // and the top and bottom get it only when asked.
    if (!m.edge)
        return QStringLiteral("border: none;");
    const QString line = QStringLiteral("1px solid ") + css(m.edge);
    return QStringLiteral("border-left: %1; border-right: %1; border-top: %2; border-bottom: %3;")
        .arg(line, top ? line : QStringLiteral("none"), bottom ? line : QStringLiteral("none"));
}

void surfaceRules(Sheet &s, const ThemeData &t)
{
    const ColorSchemeData &c = t.colors;
    // Role rules built without a type match any widget class that carries that role.
    s.rule(role(ThemeRole::card), QStringLiteral("background: %1; border: %2 solid %3; border-radius: %4;")
                                      .arg(css(t.card.color), px(t.card.borderWidth), css(t.card.borderColor),
                                           px(t.card.radius)));
    // Equal min and max pin each divider to the theme's thickness: height for the horizontal one,
    // width for the vertical one.
    s.rule(role(ThemeRole::hDivider), QStringLiteral("background: %1; border: none; min-height: %2; max-height: %2;")
                                          .arg(css(t.divider.color), px(t.divider.thickness)));
    s.rule(role(ThemeRole::vDivider), QStringLiteral("background: %1; border: none; min-width: %2; max-width: %2;")
                                          .arg(css(t.divider.color), px(t.divider.thickness)));
    s.rule(role(ThemeRole::topBar), QStringLiteral("background: %1; color: %2;")
                                        .arg(css(t.topBar.background), css(t.topBar.foreground)));
    s.rule(role(ThemeRole::bottomBar), QStringLiteral("background: %1;").arg(css(t.bottomBar.background)));
    s.rule(role(ThemeRole::navigationBar), QStringLiteral("background: %1;").arg(css(t.navigationBar.background)));
    s.rule(role(ThemeRole::navigationRail), QStringLiteral("background: %1;").arg(css(t.navigationRail.background)));

    s.rule(role(ThemeRole::snackBar), QStringLiteral("background: %1; border: none; border-radius: %2;")
                                          .arg(css(t.snackBar.background), px(t.snackBar.radius)));
    s.rule(role(ThemeRole::snackBarText),
           QStringLiteral("color: %1; background: transparent;").arg(css(t.snackBar.foreground)));
    s.rule(role(ThemeRole::modalBarrier), QStringLiteral("background: %1;").arg(css(t.modal.barrier)));
    // The sheet rounds only its top corners, and edge() leaves its bottom open. The dialog and the
    // side menu are outlined on all four sides.
    s.rule(role(ThemeRole::sheet), QStringLiteral("background: %1; %2 border-top-left-radius: %3; "
                                                  "border-top-right-radius: %3;")
                                       .arg(css(t.modal.sheetBackground), edge(t.modal, true, false),
                                            px(t.modal.sheetRadius)));
    s.rule(role(ThemeRole::dragHandle),
           QStringLiteral("background: %1; border: none; border-radius: 2px;").arg(css(t.modal.dragHandle)));
    s.rule(role(ThemeRole::dialog), QStringLiteral("background: %1; %2 border-radius: %3;")
                                        .arg(css(t.modal.dialogBackground), edge(t.modal, true, true),
                                             px(t.modal.dialogRadius)));
    // The side menu reuses the sheet's background but rounds its right corners at a fixed 16 px.
    s.rule(role(ThemeRole::sideMenu), QStringLiteral("background: %1; %2 border-top-right-radius: 16px; "
                                                     "border-bottom-right-radius: 16px;")
                                          .arg(css(t.modal.sheetBackground), edge(t.modal, true, true)));
    s.rule(role(ThemeRole::dialogBody), QStringLiteral("color: %1;").arg(css(c.onSurfaceVariant)));

    // Tooltips invert the surface pair, with an onSurface fill and surface-coloured text.
    s.rule(QStringLiteral("QToolTip"), QStringLiteral("background: %1; color: %2; border: none; padding: 4px 8px;")
                                           .arg(css(c.onSurface), css(c.surface)));
    s.rule(QStringLiteral(".QMenu"), QStringLiteral("background: %1; color: %2; border: 1px solid %3; padding: 4px 0px;")
                                         .arg(css(c.surface), css(c.onSurface), css(c.outline)));
    // Rows 48 high at the usual text size: 13 + 22 + 13.
    s.rule(QStringLiteral(".QMenu::item"),
           QStringLiteral("padding: 13px 24px 13px 16px; min-height: 22px; background: transparent;"));
    // The highlighted menu row takes the highest container colour instead of a translucent wash.
    s.rule(QStringLiteral(".QMenu::item:selected"),
           QStringLiteral("background: %1;").arg(css(c.surfaceContainerHighest)));
    s.rule(QStringLiteral(".QMenu::item:disabled"), QStringLiteral("color: %1;").arg(css(c.onSurface, 0.38)));
}

} // namespace

QString themeMarker(Brightness brightness)
{
    // Any brightness other than dark yields "light". The marker on a window has to equal this text
    // for that brightness's rules to match below it.
    return brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QString kitStyleSheet(const ThemeData &theme)
{
    // All five groups append to one Sheet, so the result holds the rules for this theme's
    // brightness only. The other brightness needs its own call.
    Sheet sheet(theme.brightness);
    buttonRules(sheet, theme);
    chipRules(sheet, theme);
    inputRules(sheet, theme);
    sliderRules(sheet, theme);
    surfaceRules(sheet, theme);
    return sheet.text();
}

bool isKitStyled(const QWidget *widget)
{
    // A null widget gives false.
    if (!widget)
        return false;
    const QMetaObject *type = widget->metaObject();
    // Comparing exact meta-objects means a subclass of these five classes counts only when it
    // carries the role property, in line with the leading-dot selectors. Any valid value of that
    // property counts, whatever it holds.
    return type == &QPushButton::staticMetaObject || type == &QToolButton::staticMetaObject ||
           type == &QLineEdit::staticMetaObject || type == &QSlider::staticMetaObject ||
           type == &QMenu::staticMetaObject || widget->property(kThemeRoleProperty).isValid();
}

} // namespace ostrel
