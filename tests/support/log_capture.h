/*
 * Declares a capture object that cannot be copied; its collected lines are read through lines() or
 * searched with contains().
 */
#pragma once

#include "app/core/debug_log.h"

#include <QStringList>

namespace ostrel::test {

// Collects debug-log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    bool contains(const QString &fragment) const;

private:
    QStringList m_lines;
};

} // namespace ostrel::test
