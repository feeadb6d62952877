/*
 * Maps the profile's reading font size to the app's text scale and steps it along the
 * kReadingSizes ladder. The 0.1 tolerance lets a size slightly off a rung still count as that
 * rung.
 */
#include "app/widgets/text_scale.h"

#include "app/models/profile_data.h"
#include "app/theme/text_scale_scope.h"

#include <algorithm>

namespace ostrel {

namespace {
constexpr double kTolerance = 0.1;
constexpr double kTabLabelSize = 14;
constexpr double kLargeTabFactor = 1.15;
} // namespace

double readingFontSize(const ProfileData *data)
{
    return data ? data->fontSize : kBaseReadingSize;
}

double textScaleFor(double fontSize)
{
    // The ratio to the base size is clamped to the ratios of the ladder's lowest and highest
    // rungs.
    return std::clamp(fontSize / kBaseReadingSize, kReadingSizes.front() / kBaseReadingSize,
                      kReadingSizes.back() / kBaseReadingSize);
}

double stepReadingFont(int direction, double current)
{
    if (direction < 0) {
        // Stepping down takes the largest rung clearly below the current size. With a rung at 18
        // and a current size of 18.05, 18 is skipped because it is not below 17.95.
        for (auto it = kReadingSizes.rbegin(); it != kReadingSizes.rend(); ++it) {
            if (*it < current - kTolerance)
                return *it;
        }
        return kReadingSizes.front();
    }
    for (double size : kReadingSizes) {
        if (size > current + kTolerance)
            return size;
    }
    return kReadingSizes.back();
}

bool largeTabText(const QWidget *widget)
{
    const double scaled = kTabLabelSize * textScaleOf(widget);
    // scaled / 14 is just the text scale, so tab text counts as large above a scale of 1.15.
    return scaled / kTabLabelSize > kLargeTabFactor;
}

} // namespace ostrel
