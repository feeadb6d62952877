/*
 * Loads every .ttf in a folder into the Qt font database in file-name order, counts the fonts that
 * were added, and logs the folder when it holds none and each file that fails.
 */
#include "app/theme/app_fonts.h"

#include "app/core/asset_source.h"
#include "app/core/debug_log.h"

#include <QDir>
#include <QFontDatabase>

namespace ostrel {

QString appFontsFolder()
{
    return FileAssetSource::defaultRoot() + QStringLiteral("/assets/fonts");
}

int loadAppFonts(const QString &folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        debugLog(QStringLiteral("Fonts: no fonts in ") + folder);
    int loaded = 0;
    for (const QString &file : files) {
        // addApplicationFont returns -1 on failure, so only a non-negative id counts as loaded.
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) >= 0)
            ++loaded;
        else
            debugLog(QStringLiteral("Fonts: could not load ") + dir.filePath(file));
    }
    return loaded;
}

} // namespace ostrel
