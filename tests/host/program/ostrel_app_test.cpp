// What the running Ostrel does with the arguments a later start hands over.

#include "app/ostrel_app.h"
#include "app/services/reminders/verse_open_bus.h"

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
    verseOpenBus().clear();

    root.takeHandedOverArguments({"--quit-after-first-chapter", "--notification-payload=not a payload"});
    EXPECT_FALSE(root.window()->isMinimized());
    EXPECT_TRUE(root.window()->isVisible());
    EXPECT_EQ(verseOpenBus().pending(), std::nullopt);

    root.takeHandedOverArguments({"--notification-payload=web|psa|23|1"});
    EXPECT_EQ(verseOpenBus().pending(), (DailyVerse{"web", "psa", "psa", 23, "1", ""}));
    verseOpenBus().clear();
}
