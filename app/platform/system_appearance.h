#pragma once

// The desktop's light or dark preference and its reduced-motion setting. Qt 6.4 can ask
// neither, so this probe reads settings:
//   1. OSTREL_COLOR_SCHEME ("dark" or "light") and OSTREL_REDUCED_MOTION ("1"/"0"), for a
//      user or a test that wants to decide;
//   2. on Windows, the registry: AppsUseLightTheme under
//      HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize, and MinAnimate
//      under HKCU\Control Panel\Desktop\WindowMetrics ("0" = animations off);
//   3. elsewhere, GTK's settings: GTK_THEME ("Name:dark" or a name ending in "-dark"), then
//      settings.ini of gtk-4.0 and gtk-3.0 under XDG_CONFIG_HOME (or ~/.config):
//      gtk-application-prefer-dark-theme, gtk-theme-name, gtk-enable-animations.
// Without any of these: light, and motion as usual.

#include "app/widget_tree/brightness.h"

#include <QProcessEnvironment>

namespace ostrel {

class SystemAppearance {
public:
    explicit SystemAppearance(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    Brightness brightness() const;
    bool reducedMotion() const;

private:
    QStringList gtkSettingsFiles() const;
    QProcessEnvironment m_env;
};

} // namespace ostrel
