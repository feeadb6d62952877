#include "app/core/json.h"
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
    // Pieces cut inside a character and between an escape's bytes join up again.
    const QByteArray joined = QString::fromUtf8("[\"Но\\\"р\n\"]").toUtf8();
    runTask(store->setUtf8Pieces("pieces", {joined.left(3), joined.mid(3, 1), joined.mid(4, 4), joined.mid(8), {}}));
    // Long enough to go to disk in several slices, with a character pair at each cut.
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
    EXPECT_EQ(reopened->getString("utf8"), QString::fromUtf8("{\"a\":\"Норван\\n\x01\"}"));
    EXPECT_THROW(reopened->getStringList("utf8"), PreferencesTypeError);
    EXPECT_EQ(reopened->getString("pieces"), QString::fromUtf8(joined));
    EXPECT_EQ(reopened->getUtf8("pieces"), joined);
    EXPECT_EQ(reopened->getUtf8("text"), QString::fromUtf8("Норван ✓").toUtf8());
    EXPECT_THROW(reopened->getUtf8("flag"), PreferencesTypeError);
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
    EXPECT_EQ(reopened->keys(), (QStringList{"big", "empty", "flag", "fraction", "list", "long", "negative", "pieces",
                                             "text", "tricky", "utf8", "whole"}));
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
    const std::weak_ptr<PreferencesStore> released = store;
    store.reset();
    QElapsedTimer waited;
    waited.start();
    while (!released.expired() && waited.elapsed() < 5000) // it goes once its last write has ended
        ostrel::test::drainEvents(5);
    EXPECT_TRUE(released.expired());
    EXPECT_EQ(json::parse(readBytes(path)).value("late", false), true);
}

TEST(PreferencesStore, WritesStayInOrderAndEachWaiterResumesWithItsChangeOnDisk)
{
    QTemporaryDir dir;
    auto store = openIn(dir);
    // Changes in many turns, some made while earlier writes run on the worker thread.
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
        const int onDisk = seen[i].toInt();
        EXPECT_GE(onDisk, i);        // its own change, or a later one, is on disk
        EXPECT_GE(onDisk, previous); // the file never goes back to older values
        previous = onDisk;
    }
    EXPECT_EQ(json::parse(readBytes(store->filePath())).value("n", std::string()), std::to_string(count - 1));
}

namespace {

// The copy a write names just before renaming it over the file.
const QString kCopy = PreferencesStore::fileName + ".Kx9dQz";

QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

TEST(PreferencesStore, AWriterKilledBeforeItsRenameLeavesNoCopyAfterTheNextStart)
{
    // The child process reruns this test up to EXPECT_EXIT; the folder comes from the parent.
    const char *const folderVariable = "OSTREL_TEST_KILLED_WRITER_FOLDER";
    QTemporaryDir dir;
    if (!qEnvironmentVariableIsSet(folderVariable))
        qputenv(folderVariable, dir.path().toUtf8());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto store = runTask(PreferencesStore::open(qEnvironmentVariable(folderVariable)));
            runTask(store->setString("kept", "before the kill"));
            // What a kill between naming the copy and renaming it leaves: a whole copy beside
            // the file, and the lock of a process that no longer runs.
            QFile::copy(store->filePath(), QDir(qEnvironmentVariable(folderVariable)).filePath(kCopy));
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    qunsetenv(folderVariable);
    ASSERT_EQ(filesIn(dir), (QStringList{PreferencesStore::fileName, kCopy, PreferencesStore::fileName + ".lock"}));

    test::LogCapture log;
    auto store = openIn(dir);
    EXPECT_EQ(store->getString("kept"), "before the kill");
    EXPECT_EQ(filesIn(dir), (QStringList{PreferencesStore::fileName, PreferencesStore::fileName + ".lock"}));
    EXPECT_TRUE(log.contains(kCopy));
    store.reset();
    EXPECT_EQ(filesIn(dir), QStringList{PreferencesStore::fileName}); // the lock goes with the store
}

TEST(PreferencesStore, OnlyCopiesOfItsOwnFileGoAndOnlyWhileNoOtherProcessWrites)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    writeBytes(folder.filePath(PreferencesStore::fileName), R"({"a": "b"})");
    const QStringList copies{kCopy, PreferencesStore::fileName + ".abcdef", PreferencesStore::fileName + ".A1B2C3"};
    const QStringList others{
        PreferencesStore::fileName + ".invalid-20250301-081530", // an unreadable file kept aside
        PreferencesStore::fileName + ".bak",
        PreferencesStore::fileName + ".Kx9dQ",   // five characters
        PreferencesStore::fileName + ".Kx9dQzz", // seven
        PreferencesStore::fileName + ".Kx-dQz",
        "settings.json.Kx9dQz",
        "preferences.jsonKx9dQz",
        "Kx9dQz",
    };
    for (const QString &name : copies + others)
        writeBytes(folder.filePath(name), "{}");
    ASSERT_TRUE(folder.mkdir(PreferencesStore::fileName + ".Dir123")); // not a file

    {
        // Another process is writing: its copy may be on its way into place.
        QLockFile writer(folder.filePath(PreferencesStore::fileName + ".lock"));
        ASSERT_TRUE(writer.tryLock(0));
        auto store = openIn(dir);
        for (const QString &name : copies)
            EXPECT_TRUE(folder.exists(name)) << qPrintable(name);
        runTask(store->setString("a", "c")); // writing without the lock is still safe
        EXPECT_EQ(store->getString("a"), "c");
    }
    ostrel::test::drainEvents();

    auto store = openIn(dir);
    for (const QString &name : copies)
        EXPECT_FALSE(folder.exists(name)) << qPrintable(name);
    for (const QString &name : others)
        EXPECT_TRUE(folder.exists(name)) << qPrintable(name);
    EXPECT_TRUE(folder.exists(PreferencesStore::fileName + ".Dir123"));
    EXPECT_EQ(store->getString("a"), "c");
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
    // No stray temporary copy; the writer's lock file stays while the store lives.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{PreferencesStore::fileName, PreferencesStore::fileName + ".lock"}));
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
    const Json onDisk = json::parse(readBytes(store->filePath()));
    EXPECT_EQ(onDisk.value("n", std::string()), "2");
    EXPECT_EQ(onDisk.value("late", false), true);
    EXPECT_EQ(secondSeen, "2") << "its caller resumed with the change on disk";

    std::vector<QCoro::Task<>> waits;
    waits.push_back(std::move(first));
    waits.push_back(std::move(second));
    runTask(awaitAll(std::move(waits)));
    EXPECT_EQ(firstSeen, "2"); // its own write ended first; the file holds the later value now
    EXPECT_EQ(json::parse(readBytes(store->filePath())).value("n", std::string()), "2");
}

// Values of kinds the store does not hold are not read, but every write puts them back as
// they were; the app's own set or remove replaces them.
TEST(PreferencesStore, ValuesOfOtherKindsStayInTheFileAcrossWrites)
{
    QTemporaryDir dir;
    const QByteArray foreign = R"({"nothing": null, "numbers": [1, 2.5], "object": {"a": [1, {"b": null}], "c": "d"},
                                  "huge": 18446744073709551615, "replaced": {"x": 1}, "removed": [true]})";
    writeBytes(QDir(dir.path()).filePath(PreferencesStore::fileName), foreign);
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
    const Json onDisk = json::parse(readBytes(store->filePath()));
    const Json before = json::parse(foreign);
    for (const char *key : {"nothing", "numbers", "object", "huge"})
        EXPECT_EQ(onDisk.at(key), before.at(key)) << key;
    EXPECT_EQ(onDisk.at("ok"), "yes");
    EXPECT_EQ(onDisk.at("replaced"), 2);
    EXPECT_FALSE(onDisk.contains("removed"));
}

// Notes and everything else in the file are the user's alone.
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
    const QString path = QDir(dir.path()).filePath(PreferencesStore::fileName);
    QElapsedTimer waited;
    waited.start();
    while (!json::parse(readBytes(path).isEmpty() ? QByteArray("{}") : readBytes(path)).contains("holder") &&
           waited.elapsed() < 60000)
        test::drainEvents(10);
    ASSERT_TRUE(json::parse(readBytes(path)).contains("holder")) << holder.readAll().toStdString();

    auto store = openIn(dir);
    EXPECT_EQ(store->getString("holder"), "saved");
    const QByteArray before = readBytes(path);
    try {
        runTask(store->setString("second", "lost?"));
        ADD_FAILURE() << "the write went over the other process's file";
    } catch (const PreferencesError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("another running Ostrel")) << e.what();
    }
    EXPECT_EQ(readBytes(path), before);

    writeBytes(release, "go");
    ASSERT_TRUE(holder.waitForFinished(60000));
    const QByteArray output = holder.readAll();
    ASSERT_EQ(holder.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    // Once it has ended its lock is taken over and writes go through.
    runTask(store->setString("second", "saved"));
    const Json onDisk = json::parse(readBytes(path));
    EXPECT_EQ(onDisk.value("second", std::string()), "saved");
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

// A long text read from the file stays there, a span of it, until it is read: it reads back
// whole, is written back byte for byte with the file's other changes (also after the file it
// came from has been replaced), and can be handed on as a piece of a new value.
TEST(PreferencesStore, ALongTextStaysInTheFileUntilReadAndIsWrittenBackAsItWas)
{
    QTemporaryDir dir;
    QByteArray longText = QString::fromUtf8("Норван \"q\" \\ / \n\t 가 \xF0\x9F\x93\x96 ").toUtf8();
    while (longText.size() <= PreferencesFile::kLongText)
        longText += longText;
    {
        auto store = openIn(dir);
        runTask(store->setUtf8String("long", longText));
        runTask(store->setString("short", "s"));
    }
    const QByteArray written = readBytes(QDir(dir.path()).filePath(PreferencesStore::fileName));
    {
        auto store = openIn(dir);
        const std::optional<TextPieces> pieces = store->getUtf8Pieces("long");
        ASSERT_TRUE(pieces);
        ASSERT_EQ(pieces->pieces().size(), 1);
        ASSERT_TRUE(std::holds_alternative<EscapedSpan>(pieces->pieces().first())) << "left in the file";
        EXPECT_EQ(store->getUtf8("long"), longText);
        EXPECT_EQ(store->getString("short"), "s");
        EXPECT_EQ(store->getUtf8Pieces("short")->join(), "s");

        // Written back while the file is replaced twice; a new value holds the old span.
        runTask(store->setString("short", "t"));
        TextPieces joined;
        joined.append(QByteArrayLiteral("["));
        joined.append(std::make_shared<const TextPieces>(*pieces));
        joined.append(QByteArrayLiteral("]"));
        runTask(store->setTextPieces("again", joined));
        runTask(store->setString("short", "u"));
        EXPECT_EQ(store->getUtf8("long"), longText);
    }
    auto store = openIn(dir);
    EXPECT_EQ(store->getUtf8("long"), longText);
    EXPECT_EQ(store->getUtf8("again"), "[" + longText + "]");
    EXPECT_EQ(store->getString("short"), "u");
    EXPECT_NE(readBytes(QDir(dir.path()).filePath(PreferencesStore::fileName)), written);
}
