#pragma once

// The reading text size and the app's text scale. The active profile's font size is a rung of
// a fixed ladder; the whole app's text scale is derived from it (size / 18, held within the
// ladder's ends) and replaces the platform's own scale.

#include "app/models/reading_size.h"

#include <array>

namespace ostrel {

struct ProfileData;

// The reading sizes in logical pixels, smallest first.
inline constexpr std::array<double, 8> kReadingSizes{14, 16, 18, 20, 22, 24, 26, 28};

// The profile's font size, or the base size without data.
double readingFontSize(const ProfileData *data);

// fontSize / 18, clamped to the ladder's ends over 18.
double textScaleFor(double fontSize);

// The next rung below (direction < 0) or above (otherwise) `current`, sizes within 0.1 of it
// counting as `current` itself; the end rung where there is none further.
double stepReadingFont(int direction, double current);

} // namespace ostrel
