#include "app/platform/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

int scaled(int length, double scale)
{
    return static_cast<int>(std::trunc(length * scale));
}

} // namespace

QRect initialWindowGeometry(std::optional<QRect> workArea, double scale)
{
    const int width = scaled(kInitialWindowSize.width(), scale);
    const int height = scaled(kInitialWindowSize.height(), scale);
    if (!workArea || workArea->isEmpty())
        return {scaled(kWindowOrigin.x(), scale), scaled(kWindowOrigin.y(), scale), width, height};
    const QRect &area = *workArea;
    const int fittedWidth = std::min(width, area.width());
    const int fittedHeight = std::min(height, area.height());
    return {area.left() + (area.width() - fittedWidth) / 2, area.top() + (area.height() - fittedHeight) / 2,
            fittedWidth, fittedHeight};
}

QSize minimumWindowSize(double scale)
{
    return {scaled(kMinimumWindowSize.width(), scale), scaled(kMinimumWindowSize.height(), scale)};
}

void placeMainWindow(QWidget *window)
{
    window->setMinimumSize(kMinimumWindowSize); // Qt scales it for each screen the window is on
    QScreen *screen = QGuiApplication::screenAt(kWindowOrigin);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->setGeometry(QRect(kWindowOrigin, kInitialWindowSize));
        return;
    }
    // Qt places windows in logical pixels of the screen; the rule is stated in device pixels.
    const double scale = screen->devicePixelRatio();
    const QRect logicalArea = screen->availableGeometry();
    const QRect deviceArea(logicalArea.topLeft(), logicalArea.size() * scale);
    const QRect device = initialWindowGeometry(deviceArea, scale);
    const QSize logicalSize(static_cast<int>(device.width() / scale), static_cast<int>(device.height() / scale));
    const QPoint offset((device.left() - deviceArea.left()) / scale, (device.top() - deviceArea.top()) / scale);
    window->resize(logicalSize); // never below the minimum, even on a smaller work area
    window->move(logicalArea.topLeft() + offset);
}

} // namespace ostrel
