/*
 * Turns an answer of the wrong type into a log line with readable type names; debug builds then
 * stop the program on it.
 */
#include "app/widgets/kit/answer.h"

#include "app/core/debug_log.h"

#include <QtGlobal>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>

namespace ostrel {

namespace {
QString readableName(const std::type_info &type)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, so std::free releases the buffer; when demangling
    // fails (status not 0 or a null result) the raw mangled name is shown instead.
    std::unique_ptr<char, void (*)(void *)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : type.name());
}
} // namespace

void reportAnswerTypeMismatch(const std::type_info &given, const std::type_info &awaited)
{
    const QString line = QStringLiteral("Answer of type %1 where %2 was awaited; taken as no answer")
                             .arg(readableName(given), readableName(awaited));
    debugLog(line);
#ifndef QT_NO_DEBUG
    qFatal("%s", qPrintable(line));
#endif
}

} // namespace ostrel
