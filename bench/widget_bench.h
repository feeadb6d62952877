#pragma once

// Shared bits of the benchmarks that show widgets: the offscreen platform, a themed window
// with the app's fonts, and a counter of the repaints that a step really causes.

#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace ostrel::bench {

// Call before the QApplication is made.
inline void useOffscreenPlatformUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The app's fonts and the light theme on a window of the given size.
inline void prepareWindow(QWidget &window, int width, int height)
{
    if (loadAppFonts() == 0)
        std::printf("warning: the app's fonts were not found; the system's fonts stand in\n");
    window.resize(width, height);
    ThemeApplier::apply(&window, AppTheme::lightTheme());
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace ostrel::bench
