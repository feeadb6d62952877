// Whether the platform Qt is about to start on has a display to open the window on.

#include "app/platform/display_check.h"

#include <QMap>

#include <cctype>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// environment is the only source of variables the check sees; missing is true when an error
// message is expected.
struct DisplayCase {
    const char *name;
    QMap<QString, QString> environment;
    bool missing;
};

// The first QT_QPA_PLATFORM entry, without its ":options", decides what is needed: xcb needs
// DISPLAY, the wayland ones WAYLAND_DISPLAY, offscreen and minimal nothing; in a list, a later
// entry whose display is set is enough; with no choice, either display will do.
const DisplayCase kCases[] = {
    {"nothing set", {}, true},
    {"an X display", {{"DISPLAY", ":0"}}, false},
    {"a Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
    {"xcb asked for without a display", {{"QT_QPA_PLATFORM", "xcb"}}, true},
    {"xcb asked for with only Wayland", {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}}, true},
    {"xcb with its display", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":1"}}, false},
    {"xcb with options", {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}}, false},
    {"wayland without its display", {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, true},
    {"wayland-egl with its display", {{"QT_QPA_PLATFORM", "wayland-egl"}, {"WAYLAND_DISPLAY", "w"}}, false},
    {"a list falls back to xcb", {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":0"}}, false},
    {"a list with no display for any", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, true},
    {"offscreen needs none", {{"QT_QPA_PLATFORM", "offscreen"}}, false},
    {"minimal needs none", {{"QT_QPA_PLATFORM", "minimal"}}, false},
    {"an empty choice is the default", {{"QT_QPA_PLATFORM", ";"}}, true},
};

class DisplayCheck : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheck, NamesWhatIsMissing)
{
    const DisplayCase &c = GetParam();
    // The lookup returns an empty string for any unset name, so missingDisplay cannot tell unset
    // from set to empty.
    const std::optional<QString> missing =
        missingDisplay([&c](const char *name) { return c.environment.value(QString::fromLatin1(name)); });
    EXPECT_EQ(missing.has_value(), c.missing) << (missing ? missing->toStdString() : "");
    if (missing) {
        EXPECT_TRUE(missing->startsWith("Ostrel cannot open its window: no display was found ("))
            << missing->toStdString();
        // The platform the message must name is the first list entry minus its options, e.g.
        // "xcb:nograb" gives xcb and "wayland;xcb" gives wayland; for ";" it is empty and no name
        // is checked.
        const QString platform = c.environment.value("QT_QPA_PLATFORM").section(u';', 0, 0).section(u':', 0, 0);
        if (!platform.isEmpty()) {
            EXPECT_TRUE(missing->contains("\"" + platform + "\" needs ")) << missing->toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, DisplayCheck, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DisplayCase> &info) {
                             std::string name;
                             // gtest case names may hold only letters, digits and underscores, so
                             // "nothing set" becomes nothing_set.
                             for (const char *c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
