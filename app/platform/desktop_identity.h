#pragma once

// How the desktop knows Ostrel: the app id that names its desktop entry ("Ostrel.Ostrel", the
// id its notifications already send as their desktop-entry hint), and the window icon drawn at
// the sizes the build makes from the brand image.

#include <QIcon>
#include <QList>
#include <QString>

namespace ostrel {

// The icon sizes, in pixels, the build makes and installs.
inline const QList<int> kAppIconSizes{16, 24, 32, 48, 64, 128, 256};

QString desktopAppId();

// The icon at every size found in `folder` (files "16.png", "24.png", ...); an empty icon when
// none is there. The default folder is "icons" in the app's data folder.
QIcon appIcon(const QString &folder);
QString appIconFolder();

// Names the desktop entry as the window's app id and sets the window icon. Needs the
// application object.
void applyDesktopIdentity();

} // namespace ostrel
