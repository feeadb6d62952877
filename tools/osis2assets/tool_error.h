#pragma once

// The one error the converter stops with. Its message names the file, the line where one is
// known, and what was expected there.

#include <QString>

#include <stdexcept>

namespace ostrel::osis {

class ToolError : public std::runtime_error {
public:
    explicit ToolError(const QString &message) : std::runtime_error(message.toStdString()) {}
    // "web.osis.xml:120: what"; a line of 0 leaves the line out.
    ToolError(const QString &file, qint64 line, const QString &what)
        : ToolError(line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(what)
                             : QStringLiteral("%1: %2").arg(file, what))
    {
    }
};

} // namespace ostrel::osis
