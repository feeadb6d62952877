#pragma once

// How long the process has been running, for start-up timings. On Linux it is counted from the
// kernel's record of when the process started (so the program's loading is included, to the
// kernel's tick of 10 ms); elsewhere from the first call of this function.

namespace ostrel {

double millisecondsSinceProcessStart();

} // namespace ostrel
