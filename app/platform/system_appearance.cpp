/*
 * Decides light or dark and whether motion is reduced, first from the OSTREL_ environment
 * overrides, then from the Windows registry or, elsewhere, GTK_THEME and the GTK settings.ini
 * files. Both queries use the environment captured at construction, so a test can pass its own;
 * the registry and files are read afresh on each call. A source with no answer passes to the next,
 * ending at light and normal motion.
 */
#include "app/platform/system_appearance.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <optional>

namespace ostrel {

namespace {

// Case-insensitive after trimming; any other text, the empty string included, gives nullopt, which
// callers treat as not set.
std::optional<bool> flag(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no"))
        return false;
    return std::nullopt;
}

// For example, "MyTheme_Dark" lowercases to "mytheme_dark" and counts as dark; "dark" anywhere but
// the end does not.
bool darkThemeName(const QString &name)
{
    const QString n = name.trimmed().toLower();
    return n.endsWith(QLatin1String(":dark")) || n.endsWith(QLatin1String("-dark")) ||
           n.endsWith(QLatin1String("_dark"));
}

// Reads the key from the [Settings] group; the first file that has it wins, so gtk-4.0's value,
// listed first, overrides gtk-3.0's.
std::optional<QString> gtkSetting(const QStringList &files, const QString &key)
{
    for (const QString &file : files) {
        QSettings ini(file, QSettings::IniFormat);
        const QVariant value = ini.value(QStringLiteral("Settings/") + key);
        if (value.isValid())
            return value.toString();
    }
    return std::nullopt;
}

} // namespace

SystemAppearance::SystemAppearance(QProcessEnvironment environment) : m_env(std::move(environment)) {}

QStringList SystemAppearance::gtkSettingsFiles() const
{
    QString config = m_env.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (config.isEmpty()) {
        const QString home = m_env.value(QStringLiteral("HOME"));
        // With neither XDG_CONFIG_HOME nor HOME, no files are read.
        if (home.isEmpty())
            return {};
        config = home + QStringLiteral("/.config");
    }
    QStringList files;
    for (const char *version : {"gtk-4.0", "gtk-3.0"}) {
        const QString file = config + QLatin1Char('/') + QLatin1String(version) + QStringLiteral("/settings.ini");
        if (QFileInfo::exists(file))
            files.append(file);
    }
    return files;
}

Brightness SystemAppearance::brightness() const
{
    const QString forced = m_env.value(QStringLiteral("OSTREL_COLOR_SCHEME")).trimmed().toLower();
    if (forced == QLatin1String("dark"))
        return Brightness::dark;
    if (forced == QLatin1String("light"))
        return Brightness::light;
#ifdef Q_OS_WIN
    QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
    if (light.isValid())
        return light.toInt() == 0 ? Brightness::dark : Brightness::light;
    return Brightness::light;
#else
    const QString gtkTheme = m_env.value(QStringLiteral("GTK_THEME"));
    // A set GTK_THEME decides alone; the settings files are not read then.
    if (!gtkTheme.isEmpty())
        return darkThemeName(gtkTheme) ? Brightness::dark : Brightness::light;
    // Dark when the user prefers the dark variant or picked a dark theme.
    const QStringList files = gtkSettingsFiles();
    const auto prefer = gtkSetting(files, QStringLiteral("gtk-application-prefer-dark-theme"));
    // An optional compared with true is false for nullopt, so an unrecognised value does not count
    // as preferring dark.
    if (prefer && flag(*prefer) == true)
        return Brightness::dark;
    const auto name = gtkSetting(files, QStringLiteral("gtk-theme-name"));
    return name && darkThemeName(*name) ? Brightness::dark : Brightness::light;
#endif
}

bool SystemAppearance::reducedMotion() const
{
    if (auto forced = flag(m_env.value(QStringLiteral("OSTREL_REDUCED_MOTION"))))
        return *forced;
#ifdef Q_OS_WIN
    QSettings metrics(QStringLiteral("HKEY_CURRENT_USER\\Control Panel\\Desktop\\WindowMetrics"),
                      QSettings::NativeFormat);
    // A missing value reads as an empty string, so only an explicit "0" reduces motion.
    return metrics.value(QStringLiteral("MinAnimate")).toString() == QLatin1String("0");
#else
    if (auto animations = gtkSetting(gtkSettingsFiles(), QStringLiteral("gtk-enable-animations")))
        return flag(*animations) == false;
    return false;
#endif
}

} // namespace ostrel
