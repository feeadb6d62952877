// What the running Ostrel does with the arguments a later start hands over.

#include "app/ostrel_app.h"
#include "tests/support/prepared_store.h"
#include "app/core/async.h"
#include "app/screens/reader/reader_screen.h"
#include "app/services/settings/app_settings.h"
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
    OstrelApp::Options options;
    options.storeFolder = dir.path();
    OstrelApp root(std::move(options));
    root.window()->showMinimized();
    // The window starts minimized so that raising it can be seen, and the bus is cleared so no
    // verse left by another test counts here.
    verseOpenBus().clear();

    // A payload that does not parse still raises the window but puts nothing on the bus.
    root.takeHandedOverArguments({"--quit-after-first-chapter", "--notification-payload=not a payload"});
    EXPECT_FALSE(root.window()->isMinimized());
    EXPECT_TRUE(root.window()->isVisible());
    EXPECT_EQ(verseOpenBus().pending(), std::nullopt);

    root.takeHandedOverArguments({"--notification-payload=web|psa|23|1"});
    // The four payload fields web|psa|23|1 become a DailyVerse with the book id given twice and an
    // empty last field.
    EXPECT_EQ(verseOpenBus().pending(), (DailyVerse{"web", "psa", "psa", 23, "1", ""}));
    // Clearing again keeps this pending verse from reaching later tests in the same process.
    verseOpenBus().clear();
}

// Screenshots carry the screen's scale: run with QT_SCALE_FACTOR=2 for the doubled ones.
TEST(OstrelApp, TheWindowKeepsItsMinimumAndShowsTheReaderAtEachSize)
{
    for (const bool dark : {false, true}) {
        QTemporaryDir dir;
        test::prepareStore(dir.path(), ReadingPosition::create("gen", 1));
        {
            AppSettings settings(dir.path());
            test::runTask(settings.load());
            test::runTask(settings.setThemeMode(dark ? ThemeMode::dark : ThemeMode::light));
        }
        OstrelApp::Options options;
        options.storeFolder = dir.path();
        OstrelApp root(std::move(options));
        // The minimum size is already set before start is called.
        EXPECT_EQ(root.window()->minimumSize(), QSize(380, 560));
        root.start();
        // Screenshots need a drawn chapter, so the test waits up to 20 seconds for the reader to
        // hold one.
        ASSERT_TRUE(test::waitUntil([&] { return root.reader() && root.reader()->chapter(); }, 20000));
        EXPECT_EQ(root.window()->windowTitle(), "Ostrel");

        // The scale goes into the file name, so runs at different QT_SCALE_FACTOR values write
        // different files.
        const QString scale = QString::number(root.window()->devicePixelRatioF());
        for (const QSize size : {QSize(1280, 800), QSize(380, 560)}) {
            root.window()->resize(size);
            // Events are processed so the resize takes effect before the size check and the
            // screenshot.
            QCoreApplication::processEvents();
            EXPECT_EQ(root.window()->size(), size);
            test::saveScreenshot(root.window(), QStringLiteral("ostrel_window_%1x%2_scale%3_%4")
                                                    .arg(size.width())
                                                    .arg(size.height())
                                                    .arg(scale, dark ? "dark" : "light"));
        }
        root.window()->resize(300, 300);
        // 300 by 300 is below the minimum, so the window stays at 380 by 560.
        EXPECT_EQ(root.window()->size(), QSize(380, 560));
    }
}
