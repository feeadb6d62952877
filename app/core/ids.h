#pragma once

#include <QString>

namespace ostrel {

// A random version-4 UUID in lower case, 8-4-4-4-12 with hyphens.
QString newId();

} // namespace ostrel
