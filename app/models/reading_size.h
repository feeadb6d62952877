#pragma once

// The reading text size a profile starts with, and the base the app's text scale divides by
// (a profile at this size reads at scale 1).

namespace ostrel {

inline constexpr double kBaseReadingSize = 18; // logical pixels

} // namespace ostrel
