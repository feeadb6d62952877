#pragma once

// A stand-in for a program the code under test starts: a shell script that appends one line
// per start, its arguments joined by spaces, to a log file.

#include <QString>
#include <QStringList>

namespace ostrel::test {

class RecordingProgram {
public:
    // Writes the script at `path` (its folder made when missing) logging to `logPath`.
    RecordingProgram(QString path, QString logPath);

    const QString &path() const { return m_path; }
    // One entry per start so far.
    QStringList starts() const;

private:
    QString m_path;
    QString m_logPath;
};

} // namespace ostrel::test
