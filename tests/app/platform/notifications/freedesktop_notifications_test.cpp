#include "app/platform/notifications/freedesktop_notifications.h"
#include "app/platform/notifications/notification_error.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_notification_server.h"

#include <QDBusMessage>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ostrel;
using ostrel::test::runTask;
using ostrel::test::StandInNotificationServer;

namespace {

// Each test gets its own private bus; clients and servers join it as separately named connections.
struct DesktopNotifications : ::testing::Test {
    test::PrivateSessionBus bus;

    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon did not start"; }

    // Lets the bus carry what was sent.
    static void settle() { test::drainEvents(50); }
};

} // namespace

TEST_F(DesktopNotifications, AClickComesBackWithItsPayloadUntilTheNotificationCloses)
{
    StandInNotificationServer server(bus.connect("server"));
    ASSERT_TRUE(server.isRegistered());
    FreedesktopNotifications client("Ostrel", "org.example.Ostrel", bus.connect("client"));
    // Each activated emission is recorded with the payload as its first argument.
    QSignalSpy activated(&client, &FreedesktopNotifications::activated);

    const quint32 first = runTask(client.show("Psalms 23:1", "The Lord is my shepherd", "web|psa|23|1"));
    const quint32 second = runTask(client.show("John 3:16", "For God so loved", "kjv|jhn|3|16"));
    ASSERT_EQ(server.shown().size(), 2);
    const StandInNotificationServer::Shown &shown = server.shown().first();
    EXPECT_EQ(shown.appName, "Ostrel");
    EXPECT_EQ(shown.summary, "Psalms 23:1");
    EXPECT_TRUE(shown.actions.contains("default"));
    EXPECT_EQ(shown.hints.value("desktop-entry").toString(), "org.example.Ostrel");
    // openCount counts notifications shown and not yet closed.
    EXPECT_EQ(client.openCount(), 2);

    // Only the default-action click on an open notification of this client counts: another action
    // and the unknown id 999 emit nothing, leaving one emission with the second payload.
    server.click(second);
    server.click(first, "other-action");
    server.click(999); // not ours
    settle();
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toString(), "kjv|jhn|3|16");

    // Once the server closes it, the id is forgotten: the count drops to 1 and a later click emits
    // nothing.
    server.close(second);
    settle();
    EXPECT_EQ(client.openCount(), 1);
    server.click(second);
    settle();
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(DesktopNotifications, TheBodyIsEscapedOnlyWhereTheServerReadsMarkup)
{
    const QString body = "Love <is> patient & kind";
    // With body-markup among the capabilities, <, > and & become entities; without it, the body is
    // sent unchanged; the summary is never escaped.
    const QList<std::pair<QStringList, QString>> cases{
        {{"actions", "body"}, body},
        {{"actions", "body", "body-markup"}, "Love &lt;is&gt; patient &amp; kind"},
    };
    for (const auto &[capabilities, shownBody] : cases) {
        // A fresh server and client each time, so the client learns this server's capabilities.
        StandInNotificationServer server(bus.connect("server"), capabilities);
        ASSERT_TRUE(server.isRegistered());
        FreedesktopNotifications client("Ostrel", "Ostrel", bus.connect("client"));
        runTask(client.show("1 Corinthians 13:4", body, "web|1co|13|4"));
        ASSERT_EQ(server.shown().size(), 1);
        EXPECT_EQ(server.shown().first().body, shownBody);
        EXPECT_EQ(server.shown().first().summary, "1 Corinthians 13:4");
    }
}

TEST_F(DesktopNotifications, ABusWithoutANotificationServiceIsNoService)
{
    FreedesktopNotifications client("Ostrel", "Ostrel", bus.connect("client"));
    // A bus with no notification service gives false, and show then throws; a bus that cannot be
    // reached at all throws from connectToService instead.
    EXPECT_FALSE(runTask(client.connectToService()));
    EXPECT_THROW(runTask(client.show("t", "b", "p")), NotificationError);

    FreedesktopNotifications unconnected("Ostrel", "Ostrel", QDBusConnection::connectToBus("unix:path=/nonexistent", "nowhere"));
    EXPECT_THROW(runTask(unconnected.connectToService()), NotificationError);
}

TEST_F(DesktopNotifications, ClicksSentByAnotherPeerAreIgnored)
{
    StandInNotificationServer server(bus.connect("server"));
    FreedesktopNotifications client("Ostrel", "Ostrel", bus.connect("client"));
    QSignalSpy activated(&client, &FreedesktopNotifications::activated);
    const quint32 id = runTask(client.show("t", "b", "web|psa|1|1"));

    // The impostor sends a well-formed ActionInvoked with a real id, but from another connection,
    // so no emission follows; the same click from the server still counts.
    QDBusConnection impostor = bus.connect("impostor");
    QDBusMessage fake = QDBusMessage::createSignal(FreedesktopNotifications::kPath, FreedesktopNotifications::kInterface,
                                                   "ActionInvoked");
    fake.setArguments({id, QString("default")});
    impostor.send(fake);
    settle();
    EXPECT_EQ(activated.count(), 0);

    server.click(id);
    settle();
    EXPECT_EQ(activated.count(), 1);
}
