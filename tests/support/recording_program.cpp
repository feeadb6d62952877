/*
 * Writes a shell script that appends its arguments as one line to the log, and reads that log back
 * as one entry per start.
 */
#include "tests/support/recording_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace ostrel::test {

RecordingProgram::RecordingProgram(QString path, QString logPath) : m_path(std::move(path)), m_logPath(std::move(logPath))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile script(m_path);
    if (!script.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << m_path.toStdString();
        return;
    }
    script.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + m_logPath.toUtf8() + "'\n");
    script.close();
    // The owner's execute bit lets the code under test run the script.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
}

QStringList RecordingProgram::starts() const
{
    QFile log(m_logPath);
    // No log file yet means no start so far, so the list is empty.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace ostrel::test
