/*
 * Reads the text scale handed down by TextScaleScope and, from it, whether tab text counts as
 * large.
 */
#include "app/theme/text_scale_scope.h"

namespace ostrel {

namespace {
constexpr double kTabLabelSize = 14;
constexpr double kLargeTabFactor = 1.15;
} // namespace

double textScaleOf(const QWidget *widget)
{
    if (const TextScaleScope *scope = TextScaleScope::maybeOf(widget))
        return scope->value().factor;
    return 1.0;
}

bool largeTabText(const QWidget *widget)
{
    const double scaled = kTabLabelSize * textScaleOf(widget);
    // The size cancels out, so this is factor > 1.15: e.g. 1.2 gives 16.8 px tabs, large.
    return scaled / kTabLabelSize > kLargeTabFactor;
}

} // namespace ostrel
