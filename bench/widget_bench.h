#pragma once

// Shared bits of the benchmarks that show widgets: the offscreen platform, a themed window
// with the app's fonts, and a counter of the repaints that a step really causes.

#include "app/l10n/app_copy_scope.h"
#include "app/theme/app_fonts.h"
#include "app/theme/theme_applier.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QVBoxLayout>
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

// The window, themed, with the English texts, shown, and a column for the pages under test.
inline QVBoxLayout *showPageWindow(QWidget &window, int width, int height)
{
    prepareWindow(window, width, height);
    AppCopyScope::provide(&window, AppCopy(UiLanguage::en));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    window.show();
    QCoreApplication::processEvents();
    return layout;
}

// How long a step takes until the window has painted what it did, in milliseconds.
template <class Step>
double timedPaint(QWidget &window, Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    window.repaint();
    return timer.nsecsElapsed() / 1e6;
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
