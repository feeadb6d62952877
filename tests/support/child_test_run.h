#pragma once

// Runs one test of this test program in a process of its own (a Child_ test, which CTest
// leaves out), with an environment variable that tells it what to do, on the offscreen
// platform. For tests of what happens as the program quits.

#include <QByteArray>
#include <QString>

namespace ostrel::test {

struct ChildTestRun {
    bool finished = false; // within the time limit
    int exitCode = -1;
    QByteArray output;
    bool passed() const { return finished && exitCode == 0 && output.contains("[  PASSED  ] 1 test"); }
};

ChildTestRun runTestInChild(const QString &testName, const QString &variable, const QString &value);

} // namespace ostrel::test
