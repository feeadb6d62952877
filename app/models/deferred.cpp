/*
 * Writes the log line for a deferred value whose stored text could not be read, naming the part
 * and the error's message.
 */
#include "app/models/deferred.h"

#include "app/core/debug_log.h"

namespace ostrel {

void logUnreadableStoredPart(const QString &what, const std::exception &error)
{
    debugLog(what + QStringLiteral(" could not be read; its stored text is kept as it is: ") +
             QString::fromUtf8(error.what()));
}

} // namespace ostrel
