/*
 * Answers zero whatever widget is passed.
 */
#include "app/platform/view_insets.h"

namespace ostrel {

double platformBottomInset(const QWidget *)
{
    return 0;
}

} // namespace ostrel
