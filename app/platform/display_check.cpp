/*
 * Decides, before Qt starts, whether any platform Qt would try can reach its display, and words
 * the message when none can. The environment is read through a lookup function, which the overload
 * without arguments backs with the process's own variables.
 */
#include "app/platform/display_check.h"

#include <QStringList>

#include <cstdlib>

namespace ostrel {

namespace {

// The variable a platform needs to reach its display, empty for one that needs none.
const char *displayVariable(const QString &platform)
{
    // Only xcb and names starting with "wayland" need a variable: "wayland-egl" needs
    // WAYLAND_DISPLAY, while "offscreen" gets the empty text and needs none.
    if (platform == QLatin1String("xcb"))
        return "DISPLAY";
    if (platform.startsWith(QLatin1String("wayland")))
        return "WAYLAND_DISPLAY";
    return "";
}

} // namespace

std::optional<QString> missingDisplay(const EnvironmentLookup &environment)
{
    QStringList platforms;
    // For example "xcb;wayland:foo" gives the platforms xcb and wayland, the options after the
    // colon dropped.
    for (const QString &entry : environment("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).trimmed(); // options follow a colon
        if (!name.isEmpty())
            platforms << name;
    }
    // With no platform named, either display variable is enough.
    if (platforms.isEmpty()) {
        if (!environment("DISPLAY").isEmpty() || !environment("WAYLAND_DISPLAY").isEmpty())
            return std::nullopt;
        return QStringLiteral("Ostrel cannot open its window: no display was found (DISPLAY and WAYLAND_DISPLAY are "
                              "unset).");
    }
    QStringList needs;
    for (const QString &platform : std::as_const(platforms)) {
        const char *variable = displayVariable(platform);
        // The first platform that needs nothing, or whose variable is set, means Qt can start,
        // just as Qt would stop at the first that works.
        if (!*variable || !environment(variable).isEmpty())
            return std::nullopt;
        needs << QStringLiteral("\"%1\" needs %2").arg(platform, QLatin1String(variable));
    }
    // For example "xcb;wayland" with both unset ends in: "xcb" needs DISPLAY and "wayland" needs
    // WAYLAND_DISPLAY; none is set.
    const QString unset = needs.size() == 1 ? QStringLiteral(", which is unset") : QStringLiteral("; none is set");
    return QStringLiteral("Ostrel cannot open its window: no display was found (%1%2).")
        .arg(needs.join(QStringLiteral(" and ")), unset);
}

std::optional<QString> missingDisplay()
{
    // An unset variable gives a null pointer from getenv, which becomes an empty string, the
    // lookup's sign for unset.
    return missingDisplay([](const char *name) { return QString::fromLocal8Bit(std::getenv(name)); });
}

} // namespace ostrel
