#include "app/core/json.h"
#include "app/platform/preferences_database.h"
#include "app/platform/preferences_store.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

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

QString storePath(const QTemporaryDir &dir)
{
    return QDir(dir.path()).filePath(PreferencesStore::fileName);
}

QString legacyPath(const QTemporaryDir &dir)
{
    return QDir(dir.path()).filePath(PreferencesStore::legacyFileName);
}

// What the disk holds at this moment, read through a connection of its own.
PreferenceValues onDisk(const QString &path)
{
    try {
        return PreferencesDatabase(path, PreferencesDatabase::Access::read).readValues();
    } catch (const PreferencesError &) {
        return {}; // not there yet, or still being made by its first open
    }
}

QString diskText(const QString &path, const QString &key)
{
    const PreferenceValues values = onDisk(path);
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return "<absent>";
    if (const QString *text = std::get_if<QString>(&*it))
        return *text;
    return "<not a text>";
}

// Awaits a write, then looks at what the disk holds at that moment.
QCoro::Task<> awaitThenReadDisk(QCoro::Task<> write, QString path, QString key, QString *seen)
{
    co_await write;
    *seen = diskText(path, key);
}

QCoro::Task<> awaitAll(std::vector<QCoro::Task<>> tasks)
{
    for (auto &task : tasks)
        co_await task;
}

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(PreferencesStore, EveryTypeSurvivesANewStoreOverTheSameFolder)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    EXPECT_EQ(runTask(PreferencesStore::open(dir.path())), store); // one store per folder

    const QStringList list{"a", "", QString::fromUtf8("가 \"q\"")};
    runTask(store->setString("text", QString::fromUtf8("Норван ✓")));
    // Every character a JSON text must escape, a character outside the BMP, and a lone
    // surrogate (kept as U+FFFD rather than breaking the text).
    const QString tricky = QString::fromUtf8("q\"b\\s/\n\t\r\b\f\x01 \xF0\x9F\x93\x96") + QChar(0xD800) + u'x';
    runTask(store->setString("tricky", tricky));
    QString longText;
    for (int i = 0; i < 400'000; ++i)
        longText += QString::fromUtf8("\xF0\x9F\x93\x96" "a");
    runTask(store->setString("long", longText));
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
    EXPECT_EQ(reopened->getString("long"), longText);
    EXPECT_EQ(reopened->getBool("flag"), true);
    EXPECT_EQ(reopened->getInt("big"), 9'007'199'254'740'993LL);
    EXPECT_EQ(reopened->getInt("negative"), -3);
    EXPECT_EQ(reopened->getDouble("whole"), 2.0);
    EXPECT_EQ(reopened->getDouble("fraction"), 0.1);
    EXPECT_EQ(reopened->getStringList("list"), list);
    EXPECT_EQ(reopened->getStringList("empty"), QStringList());
    EXPECT_FALSE(reopened->containsKey("gone"));
    EXPECT_EQ(reopened->getString("gone"), std::nullopt);
    EXPECT_EQ(reopened->keys(),
              (QStringList{"big", "empty", "flag", "fraction", "list", "long", "negative", "text", "tricky", "whole"}));
    EXPECT_EQ(reopened->storedJson("whole"), QByteArray("2.0")); // a floating number stays one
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
    EXPECT_EQ(diskText(store->filePath(), "k39"), "<absent>");

    runTask(awaitAll(std::move(waits)));
    EXPECT_EQ(store->writeCount(), 1);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(seen[i], QStringLiteral("v%1").arg(i));

    // Writes dropped without waiting still reach the disk, even when the store is let go.
    auto untracked = store->setBool("late", true);
    untracked = QCoro::Task<>();
    const QString path = store->filePath();
    const std::weak_ptr<PreferencesStore> released = store;
    store.reset();
    QElapsedTimer waited;
    waited.start();
    while (!released.expired() && waited.elapsed() < 5000) // it goes once its last write has ended
        ostrel::test::drainEvents(5);
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(onDisk(path).value("late"), PreferenceValue(true));
}

TEST(PreferencesStore, WritesStayInOrderAndEachWaiterResumesWithItsChangeOnDisk)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    // Changes in many turns, some made while earlier writes run on the store's thread.
    const int count = 30;
    std::vector<QString> seen(count);
    std::vector<QCoro::Task<>> waits;
    for (int i = 0; i < count; ++i) {
        waits.push_back(awaitThenReadDisk(store->setString("n", QString::number(i)), store->filePath(), "n", &seen[i]));
        ostrel::test::drainEvents(i % 3);
    }
    runTask(awaitAll(std::move(waits)));
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const int onDiskNow = seen[i].toInt();
        EXPECT_GE(onDiskNow, i);        // its own change, or a later one, is on disk
        EXPECT_GE(onDiskNow, previous); // the disk never goes back to older values
        previous = onDiskNow;
    }
    EXPECT_EQ(diskText(store->filePath(), "n"), QString::number(count - 1));
}

namespace {

// A copy an earlier version named just before renaming it over its file.
const QString kLegacyCopy = PreferencesStore::legacyFileName + ".Kx9dQz";
const QString kHalfMade = PreferencesStore::fileName + ".new";

} // namespace

// Killed while it made the store from the one-file form: the half-made database and the lock of
// a process that no longer runs are left. The next start removes the one, takes the other over
// and makes the store again from the old file, which it then sets aside.
TEST(PreferencesStore, AMoveKilledHalfwayIsDoneAgainAtTheNextStart)
{
    // The child process reruns this test up to EXPECT_EXIT; the folder comes from the parent.
    const char *const folderVariable = "OSTREL_TEST_KILLED_MOVE_FOLDER";
    QTemporaryDir dir;
    if (!qEnvironmentVariableIsSet(folderVariable))
        qputenv(folderVariable, dir.path().toUtf8());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QDir folder(qEnvironmentVariable(folderVariable));
            QLockFile lock(folder.filePath(PreferencesStore::fileName + ".lock"));
            lock.tryLock(0);
            writeBytes(folder.filePath(PreferencesStore::legacyFileName), R"({"kept": "before the kill"})");
            writeBytes(folder.filePath(kHalfMade), "half of a database");
            writeBytes(folder.filePath(kLegacyCopy), R"({"kept": "a copy"})");
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    qunsetenv(folderVariable);
    ASSERT_EQ(filesIn(dir), (QStringList{PreferencesStore::fileName + ".lock", kHalfMade,
                                         PreferencesStore::legacyFileName, kLegacyCopy}));

    test::LogCapture log;
    auto store = openIn(dir);
    EXPECT_EQ(store->getString("kept"), "before the kill");
    EXPECT_TRUE(log.contains(kHalfMade));
    EXPECT_TRUE(log.contains(kLegacyCopy));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(kHalfMade)));
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(kLegacyCopy)));
    EXPECT_EQ(readBytes(legacyPath(dir) + ".migrated"), R"({"kept": "before the kill"})");
    store.reset();
    // The lock and the log of changes go with the store; the old file stays set aside.
    EXPECT_EQ(filesIn(dir), (QStringList{PreferencesStore::fileName, PreferencesStore::legacyFileName + ".migrated"}));
    EXPECT_EQ(openIn(dir)->getString("kept"), "before the kill");
}

TEST(PreferencesStore, OnlyWhatKilledWritesLeftGoesAndOnlyWhileNoOtherProcessWrites)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    writeBytes(legacyPath(dir), R"({"a": "b"})");
    const QStringList copies{kLegacyCopy, PreferencesStore::legacyFileName + ".abcdef",
                             PreferencesStore::legacyFileName + ".A1B2C3", kHalfMade};
    const QStringList others{
        PreferencesStore::legacyFileName + ".invalid-20250301-081530", // an unreadable file kept aside
        PreferencesStore::fileName + ".invalid-20250301-081530",
        PreferencesStore::legacyFileName + ".bak",
        PreferencesStore::legacyFileName + ".Kx9dQ",   // five characters
        PreferencesStore::legacyFileName + ".Kx9dQzz", // seven
        PreferencesStore::legacyFileName + ".Kx-dQz",
        PreferencesStore::fileName + ".newer",
        "settings.json.Kx9dQz",
        "preferences.jsonKx9dQz",
        "Kx9dQz",
    };
    for (const QString &name : copies + others)
        writeBytes(folder.filePath(name), "{}");
    ASSERT_TRUE(folder.mkdir(PreferencesStore::legacyFileName + ".Dir123")); // not a file

    {
        // Another process is writing: what looks left behind may be on its way into place.
        QLockFile writer(folder.filePath(PreferencesStore::fileName + ".lock"));
        ASSERT_TRUE(writer.tryLock(0));
        auto store = openIn(dir);
        for (const QString &name : copies)
            EXPECT_TRUE(folder.exists(name)) << qPrintable(name);
        EXPECT_TRUE(folder.exists(PreferencesStore::legacyFileName)) << "not moved while another process writes";
    }
    ostrel::test::drainEvents();

    auto store = openIn(dir);
    for (const QString &name : copies)
        EXPECT_FALSE(folder.exists(name)) << qPrintable(name);
    for (const QString &name : others)
        EXPECT_TRUE(folder.exists(name)) << qPrintable(name);
    EXPECT_TRUE(folder.exists(PreferencesStore::legacyFileName + ".Dir123"));
    EXPECT_EQ(store->getString("a"), "b");
    runTask(store->setString("a", "c"));
    EXPECT_EQ(diskText(store->filePath(), "a"), "c");
}

TEST(PreferencesStore, AFailedWriteFailsTheCallerAndLeavesTheStoredValuesWhole)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    runTask(store->setString("kept", "old"));
    // A write appends to the log of changes beside the database.
    const qint64 logSize = QFileInfo(store->filePath() + "-wal").size();
    ASSERT_GT(logSize, 0);

    const QString big(4000, u'x');
    {
        test::FileSizeLimit limit(logSize + 16);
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

    EXPECT_EQ(diskText(store->filePath(), "kept"), "old");
    // Nothing stray; the writer's lock file stays while the store lives.
    const QString name = PreferencesStore::fileName;
    EXPECT_EQ(filesIn(dir), (QStringList{name, name + "-shm", name + "-wal", name + ".lock"}));
    EXPECT_EQ(store->getString("kept"), big); // memory keeps the new value and the next write saves it

    runTask(store->setBool("other", true));
    EXPECT_EQ(diskText(store->filePath(), "kept"), big);
}

TEST(PreferencesStore, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty)
{
    // A value nested 100,000 levels deep: refused without recursing, like any damaged file.
    const QByteArray deep = "{\"a\": \"b\", \"deep\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    const struct {
        const char *what;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"cut off", "{\"a\": \"unterminated", "not valid JSON"},
        {"not an object", "[\"not\", \"an object\"]", "not valid JSON (not a JSON object)"},
        {"nested too deep", deep, "not valid JSON (arrays and objects nested deeper than 512 levels)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        writeBytes(legacyPath(dir), c.bytes);

        test::LogCapture log;
        auto store = openIn(dir);
        EXPECT_TRUE(store->keys().isEmpty());
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.contains(c.reason)) << qPrintable(log.lines().join('\n'));

        runTask(store->setString("a", "new"));
        const QStringList aside = QDir(dir.path()).entryList({"preferences.json.invalid-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(log.contains(aside.first()));
        EXPECT_EQ(store->keptAside(), QDir(dir.path()).filePath(aside.first()));
        EXPECT_EQ(readBytes(QDir(dir.path()).filePath(aside.first())), c.bytes);
    }
}

TEST(PreferencesStore, ADamagedStoreIsKeptAsideAndTheStoreStartsEmpty)
{
    QTemporaryDir dir;
    const QByteArray damaged = "SQLite format 3" + QByteArray(5000, '\x5a');
    writeBytes(storePath(dir), damaged);
    test::LogCapture log;
    auto store = openIn(dir);
    EXPECT_TRUE(store->keys().isEmpty());
    const QStringList aside = QDir(dir.path()).entryList({"preferences.db.invalid-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(store->keptAside(), QDir(dir.path()).filePath(aside.first()));
    EXPECT_TRUE(log.contains(aside.first())) << qPrintable(log.lines().join('\n'));
    EXPECT_EQ(readBytes(store->keptAside()), damaged);
    runTask(store->setString("a", "new"));
    EXPECT_EQ(diskText(store->filePath(), "a"), "new");
}

TEST(PreferencesStore, ValuesOfOtherKindsAreSkippedAndAFolderInPlaceOfTheFileFailsOpen)
{
    QTemporaryDir dir;
    writeBytes(legacyPath(dir), R"({"ok": "yes", "nothing": null, "numbers": [1, 2], "object": {}})");
    test::LogCapture log;
    auto store = openIn(dir);
    EXPECT_EQ(store->keys(), QStringList{"ok"});
    EXPECT_EQ(log.lines().size(), 3) << qPrintable(log.lines().join('\n'));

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

// When the app quits its event loop no longer runs: what is still waiting must be written
// on request, after the write under way, and in order.
TEST(PreferencesStore, WaitingChangesAreWrittenAtOnceOnRequestAfterTheWriteUnderWay)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    QString firstSeen;
    QString secondSeen;
    auto first = awaitThenReadDisk(store->setString("n", "1"), store->filePath(), "n", &firstSeen);
    ostrel::test::drainEvents(); // the first write starts on its thread
    auto second = awaitThenReadDisk(store->setString("n", "2"), store->filePath(), "n", &secondSeen);
    store->setBool("late", true); // dropped without waiting, as a save started at exit is

    store->writePendingNow();
    const PreferenceValues values = onDisk(store->filePath());
    EXPECT_EQ(values.value("n"), PreferenceValue(QString("2")));
    EXPECT_EQ(values.value("late"), PreferenceValue(true));
    EXPECT_EQ(secondSeen, "2") << "its caller resumed with the change on disk";

    std::vector<QCoro::Task<>> waits;
    waits.push_back(std::move(first));
    waits.push_back(std::move(second));
    runTask(awaitAll(std::move(waits)));
    EXPECT_EQ(firstSeen, "2"); // its own write ended first; the disk holds the later value now
    EXPECT_EQ(diskText(store->filePath(), "n"), "2");
}

// Values of kinds the store does not hold are not read, but stay stored as their very bytes,
// never written out again from a parsed form; the app's own set or remove replaces them.
TEST(PreferencesStore, ValuesOfOtherKindsStayStoredAsTheirBytesAcrossWrites)
{
    QTemporaryDir dir;
    const QMap<QString, QByteArray> foreign{
        {"nothing", "null"},
        {"numbers", "[1, 2.5]"},
        {"object", R"({"a": [1, {"b": null}], "c": "d"})"},
        {"huge", "18446744073709551615"},
    };
    QByteArray file = "{";
    for (auto it = foreign.constBegin(); it != foreign.constEnd(); ++it)
        file += "\"" + it.key().toUtf8() + "\": " + it.value() + ", ";
    file += R"("replaced": {"x": 1}, "removed": [true]})";
    writeBytes(legacyPath(dir), file);
    test::LogCapture log;
    auto store = openIn(dir);
    EXPECT_TRUE(store->keys().isEmpty());
    EXPECT_EQ(log.lines().size(), 6);
    EXPECT_TRUE(log.contains("kept \"object\""));
    EXPECT_THROW(store->getString("object"), PreferencesTypeError);
    EXPECT_EQ(json::parse(*store->storedJson("object")), json::parse(QByteArray(R"({"a":[1,{"b":null}],"c":"d"})")));

    runTask(store->setString("ok", "yes"));
    runTask(store->setInt("replaced", 2));
    runTask(store->remove("removed"));
    store.reset();
    auto reopened = openIn(dir);
    for (auto it = foreign.constBegin(); it != foreign.constEnd(); ++it)
        EXPECT_EQ(reopened->storedJson(it.key()), it.value()) << qPrintable(it.key());
    EXPECT_EQ(reopened->getString("ok"), "yes");
    EXPECT_EQ(reopened->getInt("replaced"), 2);
    EXPECT_FALSE(reopened->storedJson("removed").has_value());
}

// Notes and everything else in the store are the user's alone.
TEST(PreferencesStore, TheFileIsItsOwnersOnlyInAFolderOnlyItsOwnerEnters)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath("Ostrel/Ostrel");
    auto store = runTask(PreferencesStore::open(folder));
    runTask(store->setString("note", "private"));
    const auto ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto ownerOnlyFolder = ownerOnlyFile | QFileDevice::ExeOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(store->filePath()).permissions() & (ownerOnlyFile | others), ownerOnlyFile);
    EXPECT_EQ(QFileInfo(store->filePath() + "-wal").permissions() & (ownerOnlyFile | others), ownerOnlyFile);
    EXPECT_EQ(QFileInfo(folder).permissions() & (ownerOnlyFolder | others), ownerOnlyFolder);
    store.reset();
    test::drainEvents();

    // A file and folder left open to others by an earlier version are closed at the next start.
    const QString path = QDir(folder).filePath(PreferencesStore::fileName);
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnlyFile | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(folder, ownerOnlyFolder | QFileDevice::ReadOther | QFileDevice::ExeOther));
    auto reopened = runTask(PreferencesStore::open(folder));
    EXPECT_EQ(QFileInfo(path).permissions() & others, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
    EXPECT_EQ(reopened->getString("note"), "private");
}

namespace {

constexpr char kHolderFolderVariable[] = "OSTREL_TEST_LOCK_HOLDER_FOLDER";

} // namespace

// A second running copy of the app on the same data never undoes the first one's saves: its
// writes fail, saying why, until the first one has ended.
TEST(PreferencesStore, AnotherRunningProcessHoldingTheFileMakesWritesFailInsteadOfOverwriting)
{
    QTemporaryDir dir;
    const QString release = QDir(dir.path()).filePath("release");
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kHolderFolderVariable, dir.path());
    holder.setProcessEnvironment(environment);
    holder.setProcessChannelMode(QProcess::MergedChannels);
    holder.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=PreferencesStore.Child_HoldTheFileUntilReleased"});
    ASSERT_TRUE(holder.waitForStarted(30000));
    const QString path = storePath(dir);
    QElapsedTimer waited;
    waited.start();
    while (diskText(path, "holder") != "saved" && waited.elapsed() < 60000)
        test::drainEvents(10);
    ASSERT_EQ(diskText(path, "holder"), "saved") << holder.readAll().toStdString();

    auto store = openIn(dir);
    EXPECT_EQ(store->getString("holder"), "saved");
    const PreferenceValues before = onDisk(path);
    try {
        runTask(store->setString("second", "lost?"));
        ADD_FAILURE() << "the write went over the other process's store";
    } catch (const PreferencesError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("another running Ostrel")) << e.what();
    }
    EXPECT_EQ(onDisk(path), before);

    writeBytes(release, "go");
    ASSERT_TRUE(holder.waitForFinished(60000));
    const QByteArray output = holder.readAll();
    ASSERT_EQ(holder.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    // Once it has ended its lock is taken over and writes go through.
    runTask(store->setString("second", "saved"));
    EXPECT_EQ(diskText(path, "second"), "saved");
}

// Run only by the test above, in a process of its own (test discovery leaves out Child_).
TEST(PreferencesStore, Child_HoldTheFileUntilReleased)
{
    const QString folder = qEnvironmentVariable(kHolderFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by AnotherRunningProcessHoldingTheFileMakesWritesFailInsteadOfOverwriting";
    auto store = runTask(PreferencesStore::open(folder));
    runTask(store->setString("holder", "saved"));
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(QDir(folder).filePath("release")) && waited.elapsed() < 60000)
        test::drainEvents(10);
}

namespace {

RecordText textOf(QByteArray text)
{
    return [text] { return text; };
}

struct Row {
    QString part;
    qint64 position;
    QByteArray text;
    QStringList members;
    bool operator==(const Row &) const = default;
};

std::vector<Row> rowsOf(PreferencesStore &store, const QString &key,
                        std::vector<std::shared_ptr<const StoredMember>> *members = nullptr)
{
    auto rows = std::make_shared<std::vector<Row>>();
    auto handles = std::make_shared<std::vector<std::shared_ptr<const StoredMember>>>();
    runTask(store.readRecords(key, [rows, handles](StoredRecord record) {
        Row row{record.part, record.position, record.text, {}};
        for (const auto &[name, member] : record.members) {
            row.members.append(name);
            handles->push_back(member);
        }
        rows->push_back(row);
    }));
    if (members)
        *members = *handles;
    return *rows;
}

} // namespace

// A record set is rows: each change writes the rows it names, in order, and the set reads back
// as rows in order of part and position, or whole as one JSON text.
TEST(PreferencesStore, ARecordSetChangesRowByRowAndReadsBackInOrder)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    runTask(store->setString("set", "a plain value first"));
    RecordChange change;
    change.put("list", 1, textOf(R"({"n":1})"));
    change.put("list", 0, textOf(R"({"n":0})"));
    change.put("value", RecordChange::kValuePosition, textOf("42"));
    change.put("list", 2, textOf(R"({"n":2})"), {{"long", textOf("[1,2,3]")}});
    runTask(store->changeRecords("set", change));
    EXPECT_TRUE(store->holdsRecords("set"));
    EXPECT_TRUE(store->containsKey("set"));
    EXPECT_EQ(store->keys(), QStringList{"set"});
    EXPECT_THROW(store->getBool("set"), PreferencesTypeError);
    const Json whole = json::parse(QByteArray(R"({"list":[{"n":0},{"n":1},{"n":2,"long":[1,2,3]}],"value":42})"));
    EXPECT_EQ(json::parse(*store->getString("set")), whole);

    // A change asked for and not yet written shows in what is read.
    RecordChange more;
    more.remove("list", 1);
    more.put("list", 2, textOf(R"({"n":22})"), {}, {"long"});
    more.put("list", 5, textOf(R"({"n":5})"));
    auto written = store->changeRecords("set", more);
    const std::vector<Row> expected{{"list", 0, R"({"n":0})", {}},
                                    {"list", 2, R"({"n":22})", {"long"}},
                                    {"list", 5, R"({"n":5})", {}},
                                    {"value", -1, "42", {}}};
    EXPECT_EQ(rowsOf(*store, "set"), expected);
    runTask(std::move(written));
    store.reset();

    auto reopened = openIn(dir);
    EXPECT_EQ(rowsOf(*reopened, "set"), expected);
    EXPECT_EQ(json::parse(*reopened->getString("set")),
              json::parse(QByteArray(R"({"list":[{"n":0},{"n":22,"long":[1,2,3]},{"n":5}],"value":42})")));

    // A plain value under the key replaces the set, and a set replaces a plain value.
    runTask(reopened->setString("set", "plain"));
    EXPECT_FALSE(reopened->holdsRecords("set"));
    EXPECT_TRUE(rowsOf(*reopened, "set").empty());
    RecordChange again;
    again.put("value", RecordChange::kValuePosition, textOf("1"));
    runTask(reopened->changeRecords("set", again));
    EXPECT_EQ(reopened->getString("set"), R"({"value":1})");
    RecordChange none;
    none.removeAll();
    runTask(reopened->changeRecords("set", none));
    EXPECT_FALSE(reopened->containsKey("set"));
    reopened.reset();
    EXPECT_FALSE(openIn(dir)->containsKey("set"));
}

// A member kept apart is read on first use, and always gives what the row held when it was read:
// the store reads it just before a change replaces or removes it, or before the store goes.
TEST(PreferencesStore, AMemberKeptApartGivesWhatItsRowHeldWhenRead)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    RecordChange change;
    for (int i = 0; i < 3; ++i)
        change.put("notes", i, textOf("{}"), {{"ink", textOf("[" + QByteArray::number(i) + "]")}});
    runTask(store->changeRecords("set", change));
    store.reset();
    store = openIn(dir);

    std::vector<std::shared_ptr<const StoredMember>> members;
    rowsOf(*store, "set", &members);
    ASSERT_EQ(members.size(), 3u);
    RecordChange replace;
    replace.put("notes", 0, textOf("{}"), {{"ink", textOf("[10]")}});
    replace.remove("notes", 1);
    runTask(store->changeRecords("set", replace));
    EXPECT_EQ(members[0]->text(), "[0]");
    EXPECT_EQ(members[1]->text(), "[1]");
    store.reset(); // the last one is read as the store goes
    EXPECT_EQ(members[2]->text(), "[2]");

    store = openIn(dir);
    rowsOf(*store, "set", &members);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->text(), "[10]");
    EXPECT_EQ(members[1]->text(), "[2]");
}

// The one file of earlier versions is moved into the store once: values keep their kinds, a
// profile's data becomes rows with its long members kept apart, and the old file is set aside.
TEST(PreferencesStore, TheOneFileFormIsMovedIntoTheStoreOnce)
{
    QTemporaryDir dir;
    QStringList points;
    for (int i = 0; i < 400; ++i)
        points.append("[0.1234,0.5]");
    const QString ink = "{\"strokes\":[" + points.join(',') + "]}";
    Json profile = Json::object();
    profile["bookmarks"] = Json::array({Json{{"id", "b1"}}, Json{{"id", "b2"}}});
    profile["notes"] = Json::array({json::parse(QString("{\"id\":\"n1\",\"ink\":" + ink + "}")), Json{{"id", "n2"}}});
    profile["empty"] = Json::array();
    profile["fontSize"] = 20.0;
    Json legacy = Json::object();
    legacy["text"] = "t";
    legacy["flag"] = true;
    legacy["count"] = 3;
    legacy["ratio"] = 2.5;
    legacy["list"] = Json::array({"a", "b"});
    legacy["profile_data_p"] = json::dump(profile).toStdString();
    legacy["profile_data_q"] = "not JSON";
    legacy["profile_data_r"] = "[\"not an object\"]";
    legacy["profile_data_s"] = (QByteArray(600, '[') + QByteArray(600, ']')).toStdString();
    legacy["other"] = "{\"looks\":\"like an object\"}";
    const QByteArray nested = QByteArray(500, '[') + QByteArray(500, ']'); // deep, but within the limit
    legacy["nested"] = json::parse(nested);
    const QByteArray file = json::dump(legacy);
    writeBytes(legacyPath(dir), file);

    auto store = openIn(dir);
    EXPECT_EQ(store->getString("text"), "t");
    EXPECT_EQ(store->getBool("flag"), true);
    EXPECT_EQ(store->getInt("count"), 3);
    EXPECT_EQ(store->getDouble("ratio"), 2.5);
    EXPECT_EQ(store->getStringList("list"), (QStringList{"a", "b"}));
    EXPECT_TRUE(store->holdsRecords("profile_data_p"));
    for (const char *plain : {"profile_data_q", "profile_data_r", "other"}) {
        EXPECT_FALSE(store->holdsRecords(plain)) << plain;
        EXPECT_EQ(store->getString(plain), qs(legacy.at(plain).get<std::string>())) << plain;
    }
    EXPECT_EQ(store->storedJson("nested"), nested);
    EXPECT_FALSE(store->holdsRecords("profile_data_s")) << "nested too deep to be rows";
    EXPECT_EQ(store->getString("profile_data_s"), qs(legacy.at("profile_data_s").get<std::string>()));
    // Read back whole, the data is what it was (an empty list is no row).
    Json expected = profile;
    expected.erase("empty");
    EXPECT_EQ(PlainJson::parse(store->getString("profile_data_p")->toStdString()),
              PlainJson::parse(expected.dump()));
    std::vector<std::shared_ptr<const StoredMember>> members;
    const std::vector<Row> rows = rowsOf(*store, "profile_data_p", &members);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], (Row{"notes", 0, R"({"id":"n1"})", {"ink"}})) << "a long member is kept apart";
    EXPECT_EQ(rows[4], (Row{"notes", 1, R"({"id":"n2"})", {}}));
    EXPECT_EQ(members[0]->text(), ink.toUtf8());

    EXPECT_FALSE(QFile::exists(legacyPath(dir)));
    EXPECT_EQ(readBytes(legacyPath(dir) + ".migrated"), file);
    runTask(store->setString("text", "changed"));
    store.reset();
    EXPECT_EQ(openIn(dir)->getString("text"), "changed") << "moved once only";
}
