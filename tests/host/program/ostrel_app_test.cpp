// What the running Ostrel does with the arguments a later start hands over.

#include "app/ostrel_app.h"
#include "app/core/async.h"
#include "app/services/reminders/verse_open_bus.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshots.h"

#include <QCoreApplication>

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace ostrel;

TEST(OstrelApp, HandedOverArgumentsRaiseTheWindowAndOpenTheRemindersVerse)
{
    QTemporaryDir dir;
    OstrelApp root({dir.path()});
    root.window()->showMinimized();
    verseOpenBus().clear();

    root.takeHandedOverArguments({"--quit-after-first-chapter", "--notification-payload=not a payload"});
    EXPECT_FALSE(root.window()->isMinimized());
    EXPECT_TRUE(root.window()->isVisible());
    EXPECT_EQ(verseOpenBus().pending(), std::nullopt);

    root.takeHandedOverArguments({"--notification-payload=web|psa|23|1"});
    EXPECT_EQ(verseOpenBus().pending(), (DailyVerse{"web", "psa", "psa", 23, "1", ""}));
    verseOpenBus().clear();
}

TEST(OstrelApp, TheWindowKeepsItsMinimumAndShowsTheReaderAtEachSize)
{
    QTemporaryDir dir;
    OstrelApp root({dir.path()});
    EXPECT_EQ(root.window()->windowTitle(), "Ostrel");
    EXPECT_EQ(root.window()->minimumSize(), QSize(380, 560));
    bool drawn = false;
    QObject::connect(&root, &OstrelApp::firstChapterDrawn, [&drawn] { drawn = true; });
    ostrel::fireAndForget(root.start(), "Start: ");
    ASSERT_TRUE(ostrel::test::waitUntil([&] { return drawn; }, 20000));

    for (const QSize size : {QSize(1280, 800), QSize(380, 560)}) {
        root.window()->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(root.window()->size(), size);
        ostrel::test::saveScreenshot(root.window(), QStringLiteral("ostrel_window_%1x%2").arg(size.width()).arg(size.height()));
    }
    root.window()->resize(300, 300);
    EXPECT_EQ(root.window()->size(), QSize(380, 560));
}
