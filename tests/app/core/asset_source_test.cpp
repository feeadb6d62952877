/*
 * Tests the asset layer. checkPath rejects any path that is not a plain relative path under
 * assets/. FileAssetSource reads beneath its root, finishes only after the event loop turns, and
 * names the path in AssetError. MemoryAssetSource applies per-path delays and failures and counts
 * reads. The same file also covers fireAndForget's logging of a failure and the form of newId.
 */
#include "app/core/asset_source.h"
#include "app/core/async.h"
#include "app/core/ids.h"
#include "tests/support/memory_asset_source.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_task.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::runTask;

TEST(AssetSource, RefusesPathsThatLeaveTheAssetFolder)
{
    // Each path breaks one rule: empty, absolute, climbing out with "..", an empty segment, a
    // leading "./", a drive letter, or backslash separators.
    for (const char *path : {"", "/etc/passwd", "assets/../../secret", "assets//x", "./assets/x", "C:/x",
                             "assets\\bible\\index.json"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(AssetSource::checkPath(QString::fromLatin1(path)), AssetError);
    }
    EXPECT_NO_THROW(AssetSource::checkPath("assets/bible/index.json"));
}

TEST(AssetSource, FileSourceReadsFromItsRootAndReallySuspends)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("assets/bible"));
    QFile f(dir.filePath("assets/bible/a.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"x\":1}");
    f.close();

    FileAssetSource source(dir.path());
    EXPECT_TRUE(source.exists("assets/bible/a.json"));
    EXPECT_FALSE(source.exists("assets/bible/b.json"));
    // A path that climbs out of the root reports absent instead of throwing.
    EXPECT_FALSE(source.exists("../a.json"));

    auto task = source.load("assets/bible/a.json");
    EXPECT_FALSE(task.isReady()); // nothing is read before the event loop turns
    EXPECT_EQ(runTask(std::move(task)), QByteArray("{\"x\":1}"));

    try {
        runTask(source.load("assets/bible/b.json"));
        // Reached only if loading a missing file did not throw.
        FAIL();
    } catch (const AssetError &e) {
        EXPECT_EQ(e.path(), "assets/bible/b.json");
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("assets/bible/b.json"));
    }
}

TEST(AssetSource, MemorySourceCountsDelaysAndFails)
{
    MemoryAssetSource source;
    source.put("assets/a", "A");
    source.put("assets/b", "B");
    source.setDelay("assets/a", 30);

    // The slow read finishes after the quick one that started later.
    QStringList order;
    auto read = [](MemoryAssetSource *s, QString path, QStringList *order) -> QCoro::Task<> {
        co_await s->load(path);
        order->append(path);
    };
    auto slow = read(&source, "assets/a", &order);
    auto quick = read(&source, "assets/b", &order);
    // runTask(slow) turns the event loop, which also lets quick, started when it was created,
    // finish first while assets/a is still delayed.
    runTask(std::move(slow));
    runTask(std::move(quick));
    EXPECT_EQ(order, (QStringList{"assets/b", "assets/a"}));

    source.setFailure("assets/b", "disk on fire");
    EXPECT_THROW(runTask(source.load("assets/b")), AssetError);
    // The count is 2: the read made by quick above and this failing read. A failed read still
    // counts.
    EXPECT_EQ(source.readCount("assets/b"), 2);

    // Texts are cached after the first read.
    EXPECT_EQ(runTask(source.loadString("assets/a")), "A");
    EXPECT_EQ(runTask(source.loadString("assets/a")), "A");
    // The count is 2: the earlier load made by slow plus the first loadString. The second
    // loadString is served from the cache without a read.
    EXPECT_EQ(source.readCount("assets/a"), 2);
}

TEST(Async, FireAndForgetLogsTheFailureWithItsPrefix)
{
    test::LogCapture log;
    auto failing = []() -> QCoro::Task<> {
        co_await nextTurn();
        throw std::runtime_error("boom");
    };
    fireAndForget(failing(), "Usage ping skipped: ");
    // fireAndForget returns while the task is suspended at nextTurn. Draining events lets it run
    // to the throw, which is then logged with the prefix put before the message.
    test::drainEvents(20);
    EXPECT_EQ(log.lines(), QStringList{"Usage ping skipped: boom"});
}

TEST(Ids, NewIdIsALowerCaseVersionFourUuid)
{
    // The third group must start with 4 and the fourth with 8, 9, a or b. Upper-case hex digits
    // would not match.
    static const QRegularExpression re("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    const QString a = newId();
    EXPECT_TRUE(re.match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, newId());
}
