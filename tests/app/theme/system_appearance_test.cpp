/*
 * Checks how SystemAppearance settles on brightness and reduced motion from an environment passed
 * to it. OSTREL_COLOR_SCHEME and OSTREL_REDUCED_MOTION decide first. After them come GTK_THEME and
 * the GTK settings.ini found under XDG_CONFIG_HOME or HOME/.config. With none of these it gives
 * light with full motion. Each case uses its own temporary home.
 */
#include "app/platform/system_appearance.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

QProcessEnvironment envWith(const QTemporaryDir &home, std::initializer_list<std::pair<QString, QString>> vars)
{
    // The environment starts empty, so nothing from the real process environment reaches the
    // probe. HOME always points at the temporary directory.
    QProcessEnvironment env;
    env.insert("HOME", home.path());
    for (const auto &[k, v] : vars)
        env.insert(k, v);
    return env;
}

void writeGtkSettings(const QTemporaryDir &home, const char *version, const QByteArray &body)
{
    // Writes <home>/.config/<version>/settings.ini, with a [Settings] header before the body.
    const QString dir = home.path() + "/.config/" + version;
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile f(dir + "/settings.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\n" + body);
}

} // namespace

TEST(SystemAppearance, LightAndFullMotionWithoutSettings)
{
    QTemporaryDir home;
    SystemAppearance probe(envWith(home, {}));
    EXPECT_EQ(probe.brightness(), Brightness::light);
    EXPECT_FALSE(probe.reducedMotion());
}

TEST(SystemAppearance, EnvironmentDecidesFirst)
{
    QTemporaryDir home;
    writeGtkSettings(home, "gtk-3.0", "gtk-application-prefer-dark-theme=1\ngtk-enable-animations=0\n");
    // The settings file asks for dark and no animations, yet the variables win. "Dark" with a
    // capital is still accepted, and GTK_THEME=Adwaita does not override the forced scheme.
    SystemAppearance forcedLight(envWith(home, {{"OSTREL_COLOR_SCHEME", "light"}, {"OSTREL_REDUCED_MOTION", "0"}}));
    EXPECT_EQ(forcedLight.brightness(), Brightness::light);
    EXPECT_FALSE(forcedLight.reducedMotion());
    SystemAppearance forcedDark(envWith(home, {{"OSTREL_COLOR_SCHEME", "Dark"}, {"GTK_THEME", "Adwaita"}}));
    EXPECT_EQ(forcedDark.brightness(), Brightness::dark);
}

TEST(SystemAppearance, ReadsGtkSettings)
{
    struct Case {
        const char *version;
        QByteArray body;
        std::initializer_list<std::pair<QString, QString>> env;
        Brightness brightness;
        bool reducedMotion;
    };
    // Boolean values may be 1 or false. A theme name ending in -dark gives dark, and so does
    // GTK_THEME=Adwaita:dark over a light settings file. gtk-enable-animations=false gives reduced
    // motion. gtk-4.0 is read as well as gtk-3.0.
    const Case cases[] = {
        {"gtk-3.0", "gtk-application-prefer-dark-theme=1\n", {}, Brightness::dark, false},
        {"gtk-3.0", "gtk-application-prefer-dark-theme=false\ngtk-theme-name=Adwaita\n", {}, Brightness::light, false},
        {"gtk-4.0", "gtk-theme-name=Adwaita-dark\ngtk-enable-animations=false\n", {}, Brightness::dark, true},
        {"gtk-3.0", "gtk-theme-name=Breeze\ngtk-enable-animations=1\n", {}, Brightness::light, false},
        {"gtk-3.0", "gtk-theme-name=Breeze\n", {{"GTK_THEME", "Adwaita:dark"}}, Brightness::dark, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.constData());
        QTemporaryDir home;
        writeGtkSettings(home, c.version, c.body);
        SystemAppearance probe(envWith(home, c.env));
        EXPECT_EQ(probe.brightness(), c.brightness);
        EXPECT_EQ(probe.reducedMotion(), c.reducedMotion);
    }
}

TEST(SystemAppearance, XdgConfigHomeWinsOverHome)
{
    QTemporaryDir home, config;
    writeGtkSettings(home, "gtk-3.0", "gtk-application-prefer-dark-theme=1\n");
    // XDG_CONFIG_HOME points at an empty directory, and the dark file under HOME is then ignored.
    SystemAppearance probe(envWith(home, {{"XDG_CONFIG_HOME", config.path()}}));
    EXPECT_EQ(probe.brightness(), Brightness::light);
}
