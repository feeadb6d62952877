#include "app/theme/theme_applier.h"

#include "app/theme/theme_roles.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>

namespace ostrel {

namespace {

QString css(qint64 argb)
{
    const QColor c = argbColor(argb);
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The colour at a share of opacity, for hover, press and disabled states.
QString css(qint64 argb, double opacity)
{
    const qint64 alpha = std::clamp<qint64>(qRound64(255 * opacity), 0, 255);
    return css((argb & 0x00FFFFFF) | (alpha << 24));
}

QString px(double value)
{
    return QString::number(value, 'g', 6) + QStringLiteral("px");
}

// Fractional sizes survive as points (px * 72 / 96); pixel sizes in a style sheet are whole.
QString fontCss(const TextStyle &style, double scale, bool withColor = true)
{
    QString out = QStringLiteral("font-family: \"%1\"; font-size: %2pt; font-weight: %3;")
                      .arg(style.family)
                      .arg(QString::number(style.size * scale * 0.75, 'f', 3))
                      .arg(style.weight);
    if (withColor)
        out += QStringLiteral(" color: %1;").arg(css(style.color));
    return out;
}

QString rule(const QString &selector, const QString &body)
{
    return selector + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
}

QString role(const char *name)
{
    return QStringLiteral("*[ostrelRole=\"%1\"]").arg(QLatin1String(name));
}

QString buttonRules(const ThemeData &t, double scale)
{
    const ColorSchemeData &c = t.colors;
    const QString label = fontCss(t.text.labelLarge, scale, false);
    QString s;
    // A plain push button is a text button.
    s += rule(QStringLiteral("QPushButton"),
              QStringLiteral("background: transparent; color: %1; border: none; border-radius: 20px; "
                             "padding: 0px 12px; min-height: 40px; %2")
                  .arg(css(t.textButton.foreground), label));
    s += rule(QStringLiteral("QPushButton:hover"), QStringLiteral("background: %1;").arg(css(c.primary, 0.08)));
    s += rule(QStringLiteral("QPushButton:pressed"), QStringLiteral("background: %1;").arg(css(c.primary, 0.12)));
    s += rule(QStringLiteral("QPushButton:disabled"), QStringLiteral("color: %1;").arg(css(c.onSurface, 0.38)));

    const QString filled = QStringLiteral("QPushButton") + role(ThemeRole::filledButton).mid(1);
    s += rule(filled, QStringLiteral("background: %1; color: %2; border-radius: %3; padding: 0px 24px;")
                          .arg(css(t.filledButton.background), css(t.filledButton.foreground),
                               px(t.filledButton.radius)));
    const QColor base = argbColor(t.filledButton.background);
    const QColor hover = QColor::fromRgbF(
        base.redF() * 0.92 + argbColor(t.filledButton.foreground).redF() * 0.08,
        base.greenF() * 0.92 + argbColor(t.filledButton.foreground).greenF() * 0.08,
        base.blueF() * 0.92 + argbColor(t.filledButton.foreground).blueF() * 0.08);
    s += rule(filled + QStringLiteral(":hover"), QStringLiteral("background: %1;").arg(hover.name()));
    s += rule(filled + QStringLiteral(":disabled"),
              QStringLiteral("background: %1; color: %2;").arg(css(c.onSurface, 0.12), css(c.onSurface, 0.38)));

    const QString outlined = QStringLiteral("QPushButton") + role(ThemeRole::outlinedButton).mid(1);
    s += rule(outlined, QStringLiteral("color: %1; border: %2 solid %3; border-radius: %4; padding: 0px 24px;")
                            .arg(css(t.outlinedButton.foreground), px(t.outlinedButton.borderWidth),
                                 css(t.outlinedButton.borderColor), px(t.outlinedButton.radius)));
    s += rule(outlined + QStringLiteral(":disabled"),
              QStringLiteral("border-color: %1;").arg(css(c.onSurface, 0.12)));

    s += rule(role(ThemeRole::fab),
              QStringLiteral("background: %1; color: %2; border: none; border-radius: 16px; "
                             "min-width: 56px; min-height: 56px; padding: 0px;")
                  .arg(css(t.fab.background), css(t.fab.foreground)));

    s += rule(QStringLiteral("QToolButton"),
              QStringLiteral("background: transparent; border: none; border-radius: 20px; padding: 6px; color: %1;")
                  .arg(css(c.onSurfaceVariant)));
    s += rule(QStringLiteral("QToolButton:hover"), QStringLiteral("background: %1;").arg(css(c.onSurface, 0.08)));
    s += rule(QStringLiteral("QToolButton:pressed"), QStringLiteral("background: %1;").arg(css(c.onSurface, 0.12)));
    s += rule(QStringLiteral("QToolButton:disabled"), QStringLiteral("color: %1;").arg(css(c.onSurface, 0.38)));
    return s;
}

QString chipRules(const ThemeData &t, double scale)
{
    const QString chip = QStringLiteral("QPushButton") + role(ThemeRole::chip).mid(1);
    QString s;
    s += rule(chip, QStringLiteral("background: transparent; color: %1; border: 1px solid %2; border-radius: %3; "
                                   "padding: 0px 12px; min-height: 30px; max-height: 30px; %4")
                        .arg(css(t.chip.foreground), css(t.chip.border), px(t.chip.radius),
                             fontCss(t.text.labelLarge, scale, false)));
    s += rule(chip + QStringLiteral(":hover"), QStringLiteral("background: %1;").arg(css(t.colors.onSurface, 0.08)));
    s += rule(chip + QStringLiteral(":checked"),
              QStringLiteral("background: %1; color: %2; border-color: %1; padding-left: 8px;")
                  .arg(css(t.chip.selectedBackground), css(t.chip.selectedForeground)));
    s += rule(chip + QStringLiteral(":disabled"),
              QStringLiteral("color: %1; border-color: %2;").arg(css(t.colors.onSurface, 0.38), css(t.colors.onSurface, 0.12)));
    return s;
}

QString inputRules(const ThemeData &t)
{
    const InputTheme &in = t.input;
    const QString fields = QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit");
    const int pad = 12;
    const int restPad = pad - int(in.enabledBorderWidth);
    const int focusPad = pad - int(in.focusedBorderWidth);
    QString s;
    s += rule(fields, QStringLiteral("background: %1; color: %2; border: %3 solid %4; border-radius: %5; "
                                     "padding: %6px %7px; selection-background-color: %8; selection-color: %9;")
                          .arg(css(in.fillColor), css(t.colors.onSurface), px(in.enabledBorderWidth),
                               css(in.enabledBorderColor), px(in.radius))
                          .arg(restPad - 4)
                          .arg(restPad)
                          .arg(css(t.colors.primary), css(t.colors.onPrimary)));
    s += rule(QStringLiteral("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus"),
              QStringLiteral("border: %1 solid %2; padding: %3px %4px;")
                  .arg(px(in.focusedBorderWidth), css(in.focusedBorderColor))
                  .arg(focusPad - 4)
                  .arg(focusPad));
    s += rule(QStringLiteral("QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled"),
              QStringLiteral("border-color: transparent; color: %1;").arg(css(t.colors.onSurface, 0.38)));
    return s;
}

QString sliderRules(const ThemeData &t)
{
    const SliderTheme &sl = t.slider;
    QString s;
    s += rule(QStringLiteral("QSlider:horizontal"), QStringLiteral("min-height: 28px;"));
    s += rule(QStringLiteral("QSlider::groove:horizontal"),
              QStringLiteral("height: 4px; background: %1; border-radius: 2px;").arg(css(sl.inactiveTrack)));
    s += rule(QStringLiteral("QSlider::sub-page:horizontal"),
              QStringLiteral("height: 4px; background: %1; border-radius: 2px;").arg(css(sl.activeTrack)));
    s += rule(QStringLiteral("QSlider::handle:horizontal"),
              QStringLiteral("background: %1; width: 20px; height: 20px; margin: -8px 0px; border-radius: 10px;")
                  .arg(css(sl.thumb)));
    s += rule(QStringLiteral("QSlider::handle:horizontal:hover"),
              QStringLiteral("border: 6px solid %1; margin: -14px -6px; border-radius: 16px;").arg(css(sl.overlay)));
    return s;
}

QString surfaceRules(const ThemeData &t, double scale)
{
    const ColorSchemeData &c = t.colors;
    QString s;
    s += rule(role(ThemeRole::card), QStringLiteral("background: %1; border: %2 solid %3; border-radius: %4;")
                                         .arg(css(t.card.color), px(t.card.borderWidth), css(t.card.borderColor),
                                              px(t.card.radius)));
    s += rule(role(ThemeRole::hDivider), QStringLiteral("background: %1; border: none; min-height: %2; max-height: %2;")
                                             .arg(css(t.divider.color), px(t.divider.thickness)));
    s += rule(role(ThemeRole::vDivider), QStringLiteral("background: %1; border: none; min-width: %2; max-width: %2;")
                                             .arg(css(t.divider.color), px(t.divider.thickness)));
    s += rule(role(ThemeRole::topBar), QStringLiteral("background: %1; color: %2;")
                                           .arg(css(t.topBar.background), css(t.topBar.foreground)));
    s += rule(role(ThemeRole::topBarTitle), fontCss(t.topBar.titleStyle, scale));
    s += rule(role(ThemeRole::bottomBar), QStringLiteral("background: %1;").arg(css(t.bottomBar.background)));
    s += rule(role(ThemeRole::navigationBar), QStringLiteral("background: %1;").arg(css(t.navigationBar.background)));
    s += rule(role(ThemeRole::navigationRail), QStringLiteral("background: %1;").arg(css(t.navigationRail.background)));

    s += rule(role(ThemeRole::snackBar), QStringLiteral("background: %1; border: none; border-radius: %2;")
                                             .arg(css(t.snackBar.background), px(t.snackBar.radius)));
    s += rule(role(ThemeRole::snackBarText),
              fontCss(t.text.bodyMedium.copyWith({}, {}, t.snackBar.foreground), scale) +
                  QStringLiteral(" background: transparent;"));
    s += rule(role(ThemeRole::modalBarrier), QStringLiteral("background: %1;").arg(css(t.modal.barrier)));
    s += rule(role(ThemeRole::sheet),
              QStringLiteral("background: %1; border: none; border-top-left-radius: %2; border-top-right-radius: %2;")
                  .arg(css(t.modal.sheetBackground), px(t.modal.sheetRadius)));
    s += rule(role(ThemeRole::dragHandle),
              QStringLiteral("background: %1; border: none; border-radius: 2px;").arg(css(t.modal.dragHandle)));
    s += rule(role(ThemeRole::dialog), QStringLiteral("background: %1; border: none; border-radius: %2;")
                                           .arg(css(t.modal.dialogBackground), px(t.modal.dialogRadius)));
    s += rule(role(ThemeRole::dialogTitle), fontCss(t.text.headlineMedium, scale));
    s += rule(role(ThemeRole::dialogBody), fontCss(t.text.bodyMedium.copyWith({}, {}, c.onSurfaceVariant), scale));

    s += rule(QStringLiteral("QToolTip"), QStringLiteral("background: %1; color: %2; border: none; padding: 4px 8px;")
                                              .arg(css(c.onSurface), css(c.surface)));
    s += rule(QStringLiteral("QMenu"), QStringLiteral("background: %1; color: %2; border: 1px solid %3; padding: 4px 0px;")
                                           .arg(css(c.surface), css(c.onSurface), css(c.outline)));
    s += rule(QStringLiteral("QMenu::item"), QStringLiteral("padding: 8px 24px 8px 16px; background: transparent;"));
    s += rule(QStringLiteral("QMenu::item:selected"), QStringLiteral("background: %1;").arg(css(c.surfaceContainerHighest)));
    s += rule(QStringLiteral("QMenu::item:disabled"), QStringLiteral("color: %1;").arg(css(c.onSurface, 0.38)));
    return s;
}

QString textStyleRules(const ThemeData &t, double scale)
{
    const std::pair<const char *, const TextStyle *> styles[] = {
        {TextStyleRole::displayLarge, &t.text.displayLarge},     {TextStyleRole::displayMedium, &t.text.displayMedium},
        {TextStyleRole::headlineLarge, &t.text.headlineLarge},   {TextStyleRole::headlineMedium, &t.text.headlineMedium},
        {TextStyleRole::titleLarge, &t.text.titleLarge},         {TextStyleRole::titleMedium, &t.text.titleMedium},
        {TextStyleRole::bodyLarge, &t.text.bodyLarge},           {TextStyleRole::bodyMedium, &t.text.bodyMedium},
        {TextStyleRole::bodySmall, &t.text.bodySmall},           {TextStyleRole::labelLarge, &t.text.labelLarge},
    };
    QString s;
    for (const auto &[name, style] : styles)
        s += rule(QStringLiteral("*[textStyle=\"%1\"]").arg(QLatin1String(name)), fontCss(*style, scale));
    return s;
}

} // namespace

const ThemeData &themeOf(const QWidget *widget)
{
    if (ThemeScope *scope = ThemeScope::maybeOf(widget))
        return scope->value();
    static const ThemeData light = AppTheme::lightTheme();
    return light;
}

QPalette ThemeApplier::palette(const ThemeData &theme)
{
    const ColorSchemeData &c = theme.colors;
    QPalette p(argbColor(c.surfaceContainerHighest), argbColor(theme.pageBackground));
    const auto both = [&p](QPalette::ColorRole role, qint64 argb) {
        p.setColor(QPalette::Active, role, argbColor(argb));
        p.setColor(QPalette::Inactive, role, argbColor(argb));
        p.setColor(QPalette::Disabled, role, argbColor(argb));
    };
    both(QPalette::Window, theme.pageBackground);
    both(QPalette::WindowText, c.onSurface);
    both(QPalette::Base, theme.pageBackground);
    both(QPalette::AlternateBase, c.surfaceContainerHighest);
    both(QPalette::Text, c.onSurface);
    both(QPalette::Button, c.surfaceContainerHighest);
    both(QPalette::ButtonText, c.onSurface);
    both(QPalette::BrightText, c.error);
    both(QPalette::Highlight, c.primary);
    both(QPalette::HighlightedText, c.onPrimary);
    both(QPalette::Link, c.secondary);
    both(QPalette::LinkVisited, c.secondary);
    both(QPalette::ToolTipBase, c.onSurface);
    both(QPalette::ToolTipText, c.surface);
    both(QPalette::PlaceholderText, c.onSurfaceVariant);
    const QColor disabledText = argbColor((c.onSurface & 0x00FFFFFF) | 0x61000000); // 38 %
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    return p;
}

QString ThemeApplier::styleSheet(const ThemeData &theme, double textScale)
{
    return buttonRules(theme, textScale) + chipRules(theme, textScale) + inputRules(theme) +
           sliderRules(theme) + surfaceRules(theme, textScale) + textStyleRules(theme, textScale);
}

void ThemeApplier::apply(QWidget *window, const ThemeData &theme, double textScale)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // Under a style sheet the app's style is a nameless wrapper around the one set here.
    if (app->styleSheet().isEmpty() &&
        QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The scale goes down first: widgets that size text themselves read it on the font change.
    if (window)
        TextScaleScope::provide(window, TextScale{textScale});
    QApplication::setPalette(palette(theme));
    QApplication::setFont(theme.text.bodyMedium.font(textScale));
    // Qt hands a new application font to open widgets only inside exec(); tell them here,
    // so a change before the loop runs (and under test) reaches them too.
    for (QWidget *topLevel : QApplication::topLevelWidgets()) {
        QEvent fontChange(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(topLevel, &fontChange);
    }
    const QString sheet = styleSheet(theme, textScale);
    if (app->styleSheet() != sheet)
        app->setStyleSheet(sheet);
    if (window)
        ThemeScope::provide(window, theme);
}

} // namespace ostrel
