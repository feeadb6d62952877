// Test main: a QApplication on the offscreen platform (test discovery runs the programs
// without a display), then GoogleTest; after each test, what it left under way finishes.
// A test run never reads or writes the user's own data: the preferences and the Bible cache
// default to a folder of the run's own (programs a test starts inherit it).

#include "app/core/pending_work.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir ownData;
    for (const char *variable : {"OSTREL_PREFS_DIR", "OSTREL_CACHE_DIR"}) {
        if (qEnvironmentVariableIsEmpty(variable))
            qputenv(variable, QDir(ownData.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // What a test leaves under way (a save its objects started as they went) ends with it.
    struct FinishWork : ::testing::EmptyTestEventListener {
        void OnTestEnd(const ::testing::TestInfo &) override { ostrel::finishPendingWork(); }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new FinishWork);
    const int result = RUN_ALL_TESTS();
    ostrel::finishPendingWork();
    return result;
}
