/*
 * Maps a profile's font size onto the app's text scale and steps that size along the fixed ladder.
 */
#include "app/models/text_scale.h"

#include "app/models/profile_data.h"

#include <algorithm>

namespace ostrel {

namespace {
constexpr double kTolerance = 0.1;
} // namespace

double readingFontSize(const ProfileData *data)
{
    return data ? data->fontSize : kBaseReadingSize;
}

double textScaleFor(double fontSize)
{
    // A stored 32 gives 32/18 ≈ 1.78, clamped to 28/18 ≈ 1.56; a stored 12 is raised to 14/18 ≈
    // 0.78.
    return std::clamp(fontSize / kBaseReadingSize, kReadingSizes.front() / kBaseReadingSize,
                      kReadingSizes.back() / kBaseReadingSize);
}

double stepReadingFont(int direction, double current)
{
    if (direction < 0) {
        for (auto it = kReadingSizes.rbegin(); it != kReadingSizes.rend(); ++it) {
            if (*it < current - kTolerance)
                return *it;
        }
        return kReadingSizes.front();
    }
    // From 17.95, 18 is not above 18.05, so the step up gives 20 rather than a near-invisible 18;
    // from 28 it stays at 28.
    for (double size : kReadingSizes) {
        if (size > current + kTolerance)
            return size;
    }
    return kReadingSizes.back();
}

} // namespace ostrel
