/*
 * Paints the kit's focus ring on push buttons, taking its colour, corner radius and inset from the
 * button's theme role property. It also defines Return and Enter as click keys. PushButton paints
 * the normal button first and adds the ring on top only while it has the focus.
 */
#include "app/widgets/kit/kit_button.h"

#include "app/theme/focus_ring.h"
#include "app/theme/theme_applier.h"
#include "app/theme/theme_roles.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace ostrel {

namespace {

struct Ring {
    QColor color;
    double radius;
    double inset;
};

Ring ringFor(const QPushButton *button, const ThemeData &theme)
{
    const QByteArray role = button->property(kThemeRoleProperty).toByteArray();
    const auto is = [&role](const char *name) { return role == QByteArray(name); };
    // Half the height makes the ring a full pill: a 40 px button gets radius 20.
    const double pill = button->height() / 2.0;
    if (is(ThemeRole::filledButton))
        return {argbColor(theme.filledButton.foreground), theme.filledButton.radius, kFocusRingInsetOnFill};
    if (is(ThemeRole::errorButton))
        return {argbColor(theme.colors.onError), theme.filledButton.radius, kFocusRingInsetOnFill};
    if (is(ThemeRole::fab))
        return {argbColor(theme.fab.foreground), 16, kFocusRingInsetOnFill};
    if (is(ThemeRole::outlinedButton))
        return {focusRingColor(theme), theme.outlinedButton.radius, 0};
    // Text buttons: a pill, as their hover shade.
    return {focusRingColor(theme), pill, 0};
}

} // namespace

bool isClickKey(const QKeyEvent *event)
{
    const int key = event->key();
    // Any modifier other than the keypad's rejects the key, so Shift+Return does not click.
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !(event->modifiers() & ~Qt::KeypadModifier);
}

void drawPushButtonFocusRing(QPainter *painter, const QPushButton *button)
{
    const Ring ring = ringFor(button, themeOf(button));
    const QRectF shape = QRectF(button->rect()).adjusted(ring.inset, ring.inset, -ring.inset, -ring.inset);
    // The radius shrinks by the inset so the ring stays parallel to the edge; the clamp keeps it
    // between 0 and half the shape's height.
    const double radius = std::clamp(ring.radius - ring.inset, 0.0, shape.height() / 2);
    drawFocusRing(painter, shape, radius, ring.color);
}

void PushButton::paintEvent(QPaintEvent *event)
{
    KitButtonBase<QPushButton>::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    drawPushButtonFocusRing(&painter, this);
}

} // namespace ostrel
