#include "app/theme/text_scale_scope.h"

namespace ostrel {

double textScaleOf(const QWidget *widget)
{
    if (const TextScaleScope *scope = TextScaleScope::maybeOf(widget))
        return scope->value().factor;
    return 1.0;
}

} // namespace ostrel
