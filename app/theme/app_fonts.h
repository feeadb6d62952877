#pragma once

// The fonts that ship with the app (Roboto and the Material icon font), loaded at start
// from the data folder. Korean text falls back to the system's Noto Sans CJK.

#include <QString>

namespace ostrel {

// <data folder>/assets/fonts
QString appFontsFolder();

// Adds every .ttf of the folder to the application's fonts; call once at start. Returns
// how many were added. A file that cannot be loaded is written to the debug log and the
// app goes on with the system's fonts.
int loadAppFonts(const QString &folder = appFontsFolder());

inline constexpr char kMaterialIconsFamily[] = "Material Icons";

} // namespace ostrel
