#include "app/platform/cloud/keychain_session_store.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;
using namespace ostrel::test;

// Test machines run no keychain service: the session lives for this run only, one line
// says so, and the secret reaches no file.
TEST(KeychainSessionStore, WithoutAKeychainServiceKeepsTheSessionForThisRunOnly)
{
    QTemporaryDir home;
    // No session bus and fresh config folders: nothing here can reach a developer's keychain.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    LogCapture log;

    KeychainSessionStore store("OstrelTest", "cloud-session:test");
    CloudUser user;
    user.uid = "u1";
    user.email = "ann@example.org";
    const StoredSession session{"refresh-secret-1234", user};

    EXPECT_EQ(runTask(store.load()), std::nullopt);
    runTask(store.save(session));
    EXPECT_TRUE(store.keepsForThisRunOnly());
    EXPECT_EQ(runTask(store.load()), session);
    runTask(store.save(session));

    QStringList keychainLines;
    for (const QString &line : log.lines()) {
        if (line.startsWith("Keychain unavailable, the cloud session is kept for this run only: "))
            keychainLines.append(line);
        EXPECT_FALSE(line.contains("refresh-secret")) << line.toStdString();
    }
    EXPECT_EQ(keychainLines.size(), 1);

    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("refresh-secret")) << file.fileName().toStdString();
    }

    runTask(store.clear());
    EXPECT_EQ(runTask(store.load()), std::nullopt);
}
