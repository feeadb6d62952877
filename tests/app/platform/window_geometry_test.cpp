// The main window's first rectangle and its smallest size.

#include "app/platform/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// One row of the table: the work area initialWindowGeometry receives, the screen scale, and the
// rectangle it must return. name becomes the test's suffix through the lambda at the end of the
// instantiation.
struct GeometryCase {
    const char *name;
    std::optional<QRect> workArea; // device pixels
    double scale;
    QRect expected;
};

class InitialWindowGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(InitialWindowGeometry, FitsTheWorkAreaAndCentres)
{
    const GeometryCase &c = GetParam();
    EXPECT_EQ(initialWindowGeometry(c.workArea, c.scale), c.expected);
}

// Read the rows as a 1280x720 logical window times the scale, capped by the work area and centred
// in it. At scale 1 in 1920x1040 the leftovers 640 and 320 halve to 320,160. With no usable area
// the window sits at 10,10 logical, scaled and truncated, so scale 1.25 gives 12,12 and 1600x900.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialWindowGeometry,
    testing::Values(
        GeometryCase{"large_area_scale_1", QRect(0, 0, 1920, 1040), 1.0, QRect(320, 160, 1280, 720)},
        GeometryCase{"same_area_at_150_percent_is_filled", QRect(0, 0, 1920, 1040), 1.5, QRect(0, 0, 1920, 1040)},
        GeometryCase{"large_area_scale_2", QRect(0, 0, 3840, 2100), 2.0, QRect(640, 330, 2560, 1440)},
        GeometryCase{"smaller_both_ways_fills_it", QRect(0, 0, 1024, 600), 1.0, QRect(0, 0, 1024, 600)},
        GeometryCase{"smaller_both_ways_at_scale_2", QRect(0, 0, 2048, 1200), 2.0, QRect(0, 0, 2048, 1200)},
        GeometryCase{"narrower_only_cuts_the_width", QRect(0, 0, 1000, 900), 1.0, QRect(0, 90, 1000, 720)},
        GeometryCase{"lower_only_cuts_the_height", QRect(0, 0, 1600, 700), 1.0, QRect(160, 0, 1280, 700)},
        GeometryCase{"second_screen_with_a_top_panel", QRect(1920, 40, 1920, 1040), 1.0,
                     QRect(2240, 200, 1280, 720)},
        GeometryCase{"odd_leftover_halves_toward_zero", QRect(0, 0, 1281, 723), 1.0, QRect(0, 1, 1280, 720)},
        GeometryCase{"no_work_area_scale_1", std::nullopt, 1.0, QRect(10, 10, 1280, 720)},
        GeometryCase{"no_work_area_scale_2", std::nullopt, 2.0, QRect(20, 20, 2560, 1440)},
        GeometryCase{"no_work_area_truncates_at_125_percent", std::nullopt, 1.25, QRect(12, 12, 1600, 900)},
        GeometryCase{"empty_work_area_counts_as_none", QRect(), 1.0, QRect(10, 10, 1280, 720)}),
    [](const testing::TestParamInfo<GeometryCase> &info) { return std::string(info.param.name); });

TEST(MinimumWindowSize, Is380By560LogicalTruncatedAtEachScale)
{
    // Each size is 380x560 times the scale with the fraction dropped; 1.75 gives 665 by 980.
    const std::pair<double, QSize> cases[] = {
        {1.0, {380, 560}}, {1.25, {475, 700}}, {1.5, {570, 840}}, {1.75, {665, 980}}, {2.0, {760, 1120}},
    };
    for (const auto &[scale, expected] : cases)
        EXPECT_EQ(minimumWindowSize(scale), expected) << scale;
}

TEST(PlaceMainWindow, OpensInTheWorkAreaAndCannotShrinkBelowTheMinimum)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    QWidget window;
    placeMainWindow(&window);
    EXPECT_EQ(window.minimumSize(), kMinimumWindowSize);
    // The expected size is the initial size capped by the real area and then raised to the
    // minimum, so on a screen smaller than the minimum it exceeds the area.
    const QSize expected = kInitialWindowSize.boundedTo(area.size()).expandedTo(kMinimumWindowSize);
    EXPECT_EQ(window.size(), expected);
    // Centring is compared only when the width fits inside the area.
    if (expected.width() <= area.width()) {
        EXPECT_EQ(window.x(), area.left() + (area.width() - expected.width()) / 2);
    }

    window.show();
    // A resize below the minimum after showing comes back clamped to kMinimumWindowSize in both
    // directions.
    window.resize(200, 300);
    EXPECT_EQ(window.size(), kMinimumWindowSize);
}

} // namespace
