#include "app/theme/theme_applier.h"

#include "app/theme/deferred_font_changes.h"
#include "app/theme/kit_style_sheet.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <algorithm>

namespace ostrel {

namespace {

QFont applicationFont(const ThemeData &theme, double textScale)
{
    return theme.text.bodyMedium.font(textScale);
}

// Fusion under the app's sheet, with fonts and palettes propagating as they do without a
// sheet: otherwise a new application font stops at every widget the sheet has polished,
// and a change of the sheet puts back the font a widget had when first polished.
void prepareStyle(QApplication *app)
{
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true);
    // Under a style sheet the app's style is a nameless wrapper around the one set here.
    if (app->styleSheet().isEmpty() &&
        QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// Qt hands a new application font or palette to open widgets only from the running event
// loop; tell them now, so that the change is whole when apply returns (and under test).
void tellTopLevels(QEvent::Type change)
{
    for (QWidget *topLevel : QApplication::topLevelWidgets()) {
        QEvent event(change);
        QCoreApplication::sendEvent(topLevel, &event);
    }
}

void setApplicationFont(const QFont &font)
{
    if (QApplication::font() == font)
        return;
    QApplication::setFont(font);
    tellTopLevels(QEvent::ApplicationFontChange);
}

void setApplicationPalette(const QPalette &palette)
{
    if (QApplication::palette() == palette)
        return;
    QApplication::setPalette(palette);
    tellTopLevels(QEvent::ApplicationPaletteChange);
}

// Polishes again the widgets under `root` that the kit's rules can match, so that they
// follow the root's new theme marker. Widgets not yet polished match when they first show.
void restyleKitWidgets(QWidget *root)
{
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->testAttribute(Qt::WA_WState_Polished) || !isKitStyled(widget))
            continue;
        QStyle *style = widget->style();
        style->unpolish(widget);
        style->polish(widget);
        widget->update();
    }
}

// Marks the windows the theme's rules cover; returns those whose marker changed.
QList<QWidget *> markWindows(QWidget *window, Brightness brightness)
{
    const QString marker = themeMarker(brightness);
    const QList<QWidget *> windows = window ? QList<QWidget *>{window} : QApplication::topLevelWidgets();
    QList<QWidget *> changed;
    for (QWidget *w : windows) {
        if (w->property(kThemeMarker).toString() == marker)
            continue;
        w->setProperty(kThemeMarker, marker);
        changed.append(w);
    }
    return changed;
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

QString ThemeApplier::styleSheet(const ThemeData &theme)
{
    const bool light = theme.brightness == Brightness::light;
    return kitStyleSheet(light ? theme : AppTheme::lightTheme()) + kitStyleSheet(light ? AppTheme::darkTheme() : theme);
}

void ThemeApplier::apply(QWidget *window, const ThemeData &theme, double textScale)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    prepareStyle(app);
    // Widgets out of sight measure their new text after the frame (deferred_font_changes.h).
    const DeferredFontChanges::Hold offscreenLater;
    // The scale goes down first: widgets that size text themselves read it on the font change.
    if (window)
        TextScaleScope::provide(window, TextScale{textScale});
    setApplicationFont(applicationFont(theme, textScale));
    // A text-size step stops here: the theme is the one the window already has.
    const ThemeScope *current = window ? ThemeScope::heldBy(window) : nullptr;
    if (!current || !(current->value() == theme)) {
        setApplicationPalette(ThemeApplier::palette(theme));
        const QList<QWidget *> marked = markWindows(window, theme.brightness);
        const QString sheet = styleSheet(theme);
        if (app->styleSheet() != sheet) {
            app->setStyleSheet(sheet); // polishes every widget again: the first time, or another theme
        } else {
            for (QWidget *w : marked)
                restyleKitWidgets(w);
        }
    }
    if (window)
        ThemeScope::provide(window, theme);
}

} // namespace ostrel
