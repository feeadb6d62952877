/*
 * Gives the app its desktop-entry id from the build settings, and its window icon from the PNG
 * files found in the data folder's icons folder.
 */
#include "app/platform/desktop_identity.h"

#include "app/core/asset_source.h"
#include "app/core/build_settings.h"
#include "app/core/debug_log.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace ostrel {

QString desktopAppId()
{
    return QString::fromUtf8(build::notificationAumid);
}

QString appIconFolder()
{
    return QDir(FileAssetSource::defaultRoot()).filePath(QStringLiteral("icons"));
}

QIcon appIcon(const QString &folder)
{
    QIcon icon;
    // Only the sizes whose files exist are added; a folder holding just 32.png and 256.png gives
    // an icon with those two sizes.
    for (const int size : kAppIconSizes) {
        const QString file = QDir(folder).filePath(QString::number(size) + QStringLiteral(".png"));
        if (QFileInfo(file).isFile())
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

void applyDesktopIdentity()
{
    QGuiApplication::setDesktopFileName(desktopAppId());
    const QIcon icon = appIcon(appIconFolder());
    // With no files the icon is null, so the window icon is left unset and the debug log names the
    // folder searched.
    if (icon.isNull())
        debugLog(QStringLiteral("Window icon: none in ") + appIconFolder());
    else
        QGuiApplication::setWindowIcon(icon);
}

} // namespace ostrel
