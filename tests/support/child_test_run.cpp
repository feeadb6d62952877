/*
 * Starts this same test executable again, runs only the named test, and passes it one extra
 * environment variable on the offscreen platform; collects merged output and the exit code.
 */
#include "tests/support/child_test_run.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace ostrel::test {

ChildTestRun runTestInChild(const QString &testName, const QString &variable, const QString &value)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, value);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + testName});
    ChildTestRun run;
    // After 60 seconds the child is given up on; finished stays false and passed() fails whatever
    // the exit code reads.
    run.finished = child.waitForFinished(60000);
    run.exitCode = child.exitCode();
    run.output = child.readAll();
    return run;
}

} // namespace ostrel::test
