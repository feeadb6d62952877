#pragma once

// Whether a theme (or the desktop) is light or dark.

namespace ostrel {

enum class Brightness { light, dark };

} // namespace ostrel
