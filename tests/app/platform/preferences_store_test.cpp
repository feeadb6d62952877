#include "app/core/json.h"
#include "app/platform/preferences_store.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace ostrel;
using ostrel::test::runTask;

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

std::shared_ptr<PreferencesStore> openIn(const QTemporaryDir &dir)
{
    return runTask(PreferencesStore::open(dir.path()));
}

// Awaits a write, then looks at what the disk holds at that moment.
QCoro::Task<> awaitThenReadDisk(QCoro::Task<> write, QString path, QString key, QString *seen)
{
    co_await write;
    *seen = qs(json::parse(readBytes(path)).value(ss(key), std::string("<absent>")));
}

QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks)
{
    for (auto &task : tasks)
        co_await task;
}

} // namespace

TEST(PreferencesStore, EveryTypeSurvivesANewStoreOverTheSameFolder)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    EXPECT_EQ(runTask(PreferencesStore::open(dir.path())), store); // one store per file

    const QStringList list{"a", "", QString::fromUtf8("가 \"q\"")};
    runTask(store->setString("text", QString::fromUtf8("Норван ✓")));
    // Every character a JSON text must escape, a character outside the BMP, and a lone
    // surrogate (written as U+FFFD rather than breaking the file).
    const QString tricky = QString::fromUtf8("q\"b\\s/\n\t\r\b\f\x01 \xF0\x9F\x93\x96") + QChar(0xD800) + u'x';
    runTask(store->setString("tricky", tricky));
    runTask(store->setUtf8String("utf8", QString::fromUtf8("{\"a\":\"Норван\\n\x01\"}").toUtf8()));
    runTask(store->setBool("flag", true));
    runTask(store->setInt("big", 9'007'199'254'740'993LL));
    runTask(store->setInt("negative", -3));
    runTask(store->setDouble("whole", 2.0));
    runTask(store->setDouble("fraction", 0.1));
    runTask(store->setStringList("list", list));
    runTask(store->setStringList("empty", {}));
    runTask(store->setString("gone", "x"));
    runTask(store->remove("gone"));
    const QString path = store->filePath();
    store.reset();

    auto reopened = openIn(dir);
    EXPECT_EQ(reopened->filePath(), path);
    EXPECT_EQ(reopened->getString("text"), QString::fromUtf8("Норван ✓"));
    QString expected = tricky;
    expected[expected.size() - 2] = QChar(0xFFFD);
    EXPECT_EQ(reopened->getString("tricky"), expected);
    EXPECT_EQ(reopened->getString("utf8"), QString::fromUtf8("{\"a\":\"Норван\\n\x01\"}"));
    EXPECT_THROW(reopened->getStringList("utf8"), PreferencesTypeError);
    EXPECT_EQ(reopened->getBool("flag"), true);
    EXPECT_EQ(reopened->getInt("big"), 9'007'199'254'740'993LL);
    EXPECT_EQ(reopened->getInt("negative"), -3);
    EXPECT_EQ(reopened->getDouble("whole"), 2.0);
    EXPECT_EQ(reopened->getDouble("fraction"), 0.1);
    EXPECT_EQ(reopened->getStringList("list"), list);
    EXPECT_EQ(reopened->getStringList("empty"), QStringList());
    EXPECT_FALSE(reopened->containsKey("gone"));
    EXPECT_EQ(reopened->getString("gone"), std::nullopt);
    EXPECT_EQ(reopened->keys(), (QStringList{"big", "empty", "flag", "fraction", "list", "negative", "text", "tricky", "utf8", "whole"}));
    EXPECT_TRUE(readBytes(path).contains("\"whole\":2.0"));
}

TEST(PreferencesStore, ReadingAnotherTypeThrowsATypeError)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    runTask(store->setBool("flag", true));
    runTask(store->setInt("count", 2));
    runTask(store->setDouble("ratio", 2.0));

    try {
        store->getString("flag");
        FAIL() << "no type error";
    } catch (const PreferencesTypeError &e) {
        EXPECT_EQ(e.key(), "flag");
        EXPECT_STREQ(e.what(), "Preference \"flag\" holds a boolean, not a text");
    }
    EXPECT_THROW(store->getDouble("count"), PreferencesTypeError); // an integer is no floating number
    EXPECT_THROW(store->getInt("ratio"), PreferencesTypeError);
    EXPECT_THROW(store->getStringList("flag"), PreferencesTypeError);

    runTask(store->setString("flag", "now a text")); // a key may change its type
    EXPECT_EQ(store->getString("flag"), "now a text");
    EXPECT_THROW(store->setDouble("ratio", std::nan("")), std::invalid_argument);
    EXPECT_EQ(store->getDouble("ratio"), 2.0);
}

TEST(PreferencesStore, WritesOfOneTurnGoToDiskTogetherAndCallersWaitForTheDisk)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    const int count = 40;
    std::vector<QString> seen(count);
    std::vector<QCoro::Task<>> waits;
    for (int i = 0; i < count; ++i) {
        auto write = store->setString(QStringLiteral("k%1").arg(i), QStringLiteral("v%1").arg(i));
        EXPECT_FALSE(write.isReady());
        waits.push_back(awaitThenReadDisk(std::move(write), store->filePath(), QStringLiteral("k%1").arg(i), &seen[i]));
    }
    // Memory changes at once; nothing is on disk before the event loop turns.
    EXPECT_EQ(store->getString("k39"), "v39");
    EXPECT_EQ(store->writeCount(), 0);
    EXPECT_FALSE(QFile::exists(store->filePath()));

    runTask(awaitAll(std::move(waits)));
    EXPECT_EQ(store->writeCount(), 1);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(seen[i], QStringLiteral("v%1").arg(i));

    // Writes dropped without waiting still reach the disk, even when the store is let go.
    auto untracked = store->setBool("late", true);
    untracked = QCoro::Task<>();
    const QString path = store->filePath();
    store.reset();
    ostrel::test::drainEvents(20);
    EXPECT_EQ(json::parse(readBytes(path)).value("late", false), true);
}

TEST(PreferencesStore, AFailedWriteFailsTheCallerAndLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    runTask(store->setString("kept", "old"));
    const QByteArray before = readBytes(store->filePath());

    const QString big(4000, u'x');
    {
        test::FileSizeLimit limit(before.size() + 16);
        ASSERT_TRUE(limit.active());
        try {
            runTask(store->setString("kept", big));
            ADD_FAILURE() << "the write did not fail";
        } catch (const PreferencesError &e) {
            const QString prefix = "Could not save preferences to " + store->filePath() + ": ";
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(prefix)) << e.what();
            EXPECT_GT(qstrlen(e.what()), size_t(prefix.size())) << "no reason given";
        }
    }

    EXPECT_EQ(readBytes(store->filePath()), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{PreferencesStore::fileName}); // no stray temp file
    EXPECT_EQ(store->getString("kept"), big); // memory keeps the new value and the next write saves it

    runTask(store->setBool("other", true));
    EXPECT_EQ(qs(json::parse(readBytes(store->filePath())).value("kept", std::string())), big);
}

TEST(PreferencesStore, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty)
{
    for (const QByteArray &bad : {QByteArray("{\"a\": \"unterminated"), QByteArray("[\"not\", \"an object\"]")}) {
        SCOPED_TRACE(bad.constData());
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(PreferencesStore::fileName);
        writeBytes(path, bad);

        test::LogCapture log;
        auto store = openIn(dir);
        EXPECT_TRUE(store->keys().isEmpty());
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.contains("not valid JSON"));

        runTask(store->setString("a", "new"));
        const QStringList aside = QDir(dir.path()).entryList({"preferences.json.invalid-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(log.contains(aside.first()));
        EXPECT_EQ(readBytes(QDir(dir.path()).filePath(aside.first())), bad);
    }
}

TEST(PreferencesStore, ValuesOfOtherKindsAreSkippedAndAFolderInPlaceOfTheFileFailsOpen)
{
    QTemporaryDir dir;
    writeBytes(QDir(dir.path()).filePath(PreferencesStore::fileName),
               R"({"ok": "yes", "nothing": null, "numbers": [1, 2], "object": {}})");
    test::LogCapture log;
    auto store = openIn(dir);
    EXPECT_EQ(store->keys(), QStringList{"ok"});
    EXPECT_EQ(log.lines().size(), 3);

    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir(PreferencesStore::fileName));
    EXPECT_THROW(runTask(PreferencesStore::open(other.path())), PreferencesError);
}

TEST(PreferencesStore, TheEnvironmentNamesTheDefaultFolder)
{
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("OSTREL_PREFS_DIR");
    qputenv("OSTREL_PREFS_DIR", dir.path().toLocal8Bit());
    auto store = runTask(PreferencesStore::open());
    if (saved.isNull())
        qunsetenv("OSTREL_PREFS_DIR");
    else
        qputenv("OSTREL_PREFS_DIR", saved);
    EXPECT_EQ(store->filePath(), QDir(dir.path()).filePath(PreferencesStore::fileName));
}
